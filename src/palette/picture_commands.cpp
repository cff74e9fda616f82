#include "palette/picture_commands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <memory>
#include <string>

#include "display/png_file.h"
#include "formats/bmp_file.h"
#include "palette/picture_file_type.h"
#include "palette/toolbar_commands.h"
#include "system/atomic_file.h"
#include "system/background_work.h"
#include "text/user_text.h"

namespace torvane {

namespace {

// True when the user chose OK. Transient for the overlay, so that the box shows above it on every
// display system.
bool showMessage(QWidget* overlay, const QString& text, MessageKind kind, const QString& title) {
  QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, title,
                  text, QMessageBox::NoButton, overlay);
  if (kind == MessageKind::Question) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Ok;
}

}  // namespace

void savePicture(OverlayControls& overlay) {
  CommonDialog& dialog = overlay.commonDialog();
  if (!dialog.showSave(QCoreApplication::translate("PaletteWindow", "保存文件"),
                       {QStringLiteral("bmp(*.bmp)|*.bmp"), QStringLiteral("png(*.png)|*.png")},
                       QStringLiteral("bmp"))) {
    return;
  }
  const std::string path = dialog.fileName().toStdString();
  // The picture as it is now, written while the user draws on.
  const auto picture = std::make_shared<const RasterImage>(overlay.picture());
  QWidget* window = &overlay.overlayWindow();
  runInBackground([picture, path, window]() -> std::function<void()> {
    const Bytes bytes =
        pictureFileType(path) == PictureFileType::Png ? encodePng(*picture) : encodeBmp(*picture);
    // An encoder that failed gives no bytes, which must not become an empty file reported saved.
    const bool ok = !bytes.empty() && writeFile(path, bytes);
    return [ok, path, window] {
      const SaveMessage message = saveResultMessage(ok, path);
      showMessage(window, userText(message.text), message.kind, userText(message.title));
    };
  });
}

void copyPicture(OverlayControls& overlay) {
  // Only the latest copy reaches the clipboard, whichever is encoded first.
  static int latestCopy = 0;
  const int copy = ++latestCopy;
  const auto picture = std::make_shared<const RasterImage>(overlay.picture());
  runInBackground([picture, copy]() -> std::function<void()> {
    auto png = std::make_shared<const Bytes>(encodePng(*picture));
    if (png->empty()) return {};
    return [png, copy] {
      if (copy != latestCopy) return;
      auto* data = new QMimeData;
      data->setData(QStringLiteral("image/png"),
                    QByteArray(reinterpret_cast<const char*>(png->data()),
                               static_cast<qsizetype>(png->size())));
      QGuiApplication::clipboard()->setMimeData(data);
    };
  });
}

bool confirmExit(OverlayControls& overlay) {
  return showMessage(&overlay.overlayWindow(), userText(kExitQuestion), kExitKind,
                     userText(kExitTitle));
}

}  // namespace torvane
