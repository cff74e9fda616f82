/*
 * Turns a capture failure into a modal message box and tells the caller whether to quit or capture
 * again. explainCaptureFailure switches on the failure kind: a refusal backed by a stored "no"
 * answer, and a question left unanswered in time, go through offerToTryAgain, whose accepted first
 * button leads to CaptureAgain. Every other case shows a critical box and ends in Quit. Before a
 * refusal can lead to another capture, forgetScreenshotAnswer must clear the stored answer; if
 * that fails, the program quits. On KDE, a missing Pictures folder replaces the generic advice for
 * a cancelled or failed capture.
 */
#include "capture/capture_failure_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "capture/wayland/screenshot_permission.h"

namespace torvane {

namespace {

// exec blocks until the user closes the box, so callers choose the outcome only after it is gone.
void showCritical(const QString& message, const QString& details = {}) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Torvane"), message, QMessageBox::Ok);
  box.setInformativeText(details);
  box.exec();
}

// KDE's portal saves its picture in the Pictures folder first and cannot without it.
QString missingKdePicturesFolder() {
  // This is a substring test, so a colon-separated desktop list that names KDE among others also
  // counts.
  if (!qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QStringLiteral("KDE"))) return {};
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // Only a missing folder comes back non-empty: outside KDE, or when the folder exists, the result
  // is empty, and the caller then keeps its generic advice.
  return QDir(folder).exists() ? QString() : folder;
}

// A box whose first button has the program capture again; true when the user chose it.
bool offerToTryAgain(const QString& message, const QString& details, const QString& tryAgain) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Torvane"), message);
  box.setInformativeText(details);
  // The answer is judged by comparing this pointer after exec, so the quit button, or any other
  // way of closing the box, gives false.
  QPushButton* again = box.addButton(tryAgain, QMessageBox::AcceptRole);
  box.addButton(QCoreApplication::translate("CaptureFailureBox", "退出"), QMessageBox::RejectRole);
  // Return chooses to try again.
  box.setDefaultButton(again);
  box.exec();
  return box.clickedButton() == again;
}

AfterCaptureFailure offerToAskAgain() {
  // Declining leaves the desktop's stored answer untouched and quits.
  if (!offerToTryAgain(
          QCoreApplication::translate("CaptureFailureBox", "桌面不允许 Torvane 截取屏幕。"),
          QCoreApplication::translate(
              "CaptureFailureBox",
              "桌面记住了对“允许应用程序截图？”的回答“拒绝”，所以不再询问。GNOME 的设置中"
              "没有能把它改回来的开关。\n\n选择“重新询问”，Torvane 会清除这个回答，桌面随即"
              "再次询问：在那里选择“允许”，Torvane 就会开始。"),
          QCoreApplication::translate("CaptureFailureBox", "重新询问"))) {
    return AfterCaptureFailure::Quit;
  }
  // An empty string means the stored answer was cleared; any text is the reason it could not be
  // cleared, and it is shown to the user.
  if (const std::string error = forgetScreenshotAnswer(); !error.empty()) {
    showCritical(QCoreApplication::translate("CaptureFailureBox", "无法清除桌面记住的回答：%1。")
                     .arg(QString::fromStdString(error)));
    return AfterCaptureFailure::Quit;
  }
  // The stored answer is gone at this point, so the next capture makes the desktop ask its own
  // question again.
  return AfterCaptureFailure::CaptureAgain;
}

}  // namespace

AfterCaptureFailure explainCaptureFailure(const std::string& reason, CaptureFailure failure) {
  switch (failure) {
    case CaptureFailure::Refused:
      // Only a stored "no" gets the offer to ask again; any other refusal only gets advice and
      // then falls through to Quit.
      if (storedScreenshotAnswer() == StoredScreenshotAnswer::No) return offerToAskAgain();
      showCritical(QCoreApplication::translate("CaptureFailureBox",
                                               "桌面拒绝了截图请求，没有给出屏幕的画面。"),
                   QCoreApplication::translate(
                       "CaptureFailureBox",
                       "请在桌面的隐私设置中检查是否允许应用程序截图，然后重新启动 Torvane。"));
      break;
    case CaptureFailure::CancelledOrFailed: {
      QString advice = QCoreApplication::translate(
          "CaptureFailureBox",
          "请检查桌面的截图服务（xdg-desktop-portal 和本桌面的后端）是否在运行。在 KDE "
          "上，已知的原因之一是缺少“图片”文件夹（~/Pictures）：KDE 先把截图存放在那里。");
      // The specific advice names the folder KDE could not use, in place of the general hint about
      // running services.
      if (const QString folder = missingKdePicturesFolder(); !folder.isEmpty()) {
        advice = QCoreApplication::translate(
                     "CaptureFailureBox",
                     "这台计算机上没有 %1 文件夹，而 KDE 先把截图存放在那里：请创建它，然后"
                     "重新启动 Torvane。")
                     .arg(folder);
      }
      showCritical(QCoreApplication::translate("CaptureFailureBox",
                                               "桌面的截图服务取消了截图，或者没能完成截图。"),
                   advice);
      break;
    }
    case CaptureFailure::NoAnswer:
      // GNOME's question stays on the screen after its portal stopped waiting, but an answer
      // given then is lost: the next request asks anew.
      if (offerToTryAgain(
              QCoreApplication::translate("CaptureFailureBox", "桌面没有及时给出屏幕的画面。"),
              QCoreApplication::translate(
                  "CaptureFailureBox",
                  "桌面询问是否允许截图时只等待大约 25 秒，之后的回答不再算数。如果"
                  "那个对话框还在屏幕上，请先关闭它（按哪个按钮都可以），然后选择"
                  "“再试一次”：桌面会重新询问。"),
              QCoreApplication::translate("CaptureFailureBox", "再试一次"))) {
        return AfterCaptureFailure::CaptureAgain;
      }
      break;
    case CaptureFailure::KWinWithoutOpenGL:
      showCritical(
          QCoreApplication::translate("CaptureFailureBox",
                                      "KWin 没有用 OpenGL 合成，所以不提供屏幕的画面。"),
          QCoreApplication::translate(
              "CaptureFailureBox",
              "KWin 只在用 OpenGL 合成时才提供截图接口（org.kde.KWin.ScreenShot2）；KDE "
              "的截图门户向 KWin 要画面，KWin 的录屏也需要 OpenGL。这个会话中的 KWin "
              "用软件（QPainter）合成，因此没有办法得到屏幕的准确画面。\n\n请让 KWin 用 "
              "OpenGL 合成（这需要可用的图形驱动；在虚拟机中请打开 3D 加速），然后重新启动 "
              "Torvane。"));
      break;
    case CaptureFailure::Other:
      showCritical(QCoreApplication::translate("CaptureFailureBox", "无法截取屏幕：%1。")
                       .arg(QString::fromStdString(reason)));
      break;
  }
  // Each case that did not return early ends here, including a declined offer to try again.
  return AfterCaptureFailure::Quit;
}

}  // namespace torvane
