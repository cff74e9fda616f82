#include "palette/picture_commands.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "palette/toolbar_commands.h"
#include "system/atomic_file.h"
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
                       QStringLiteral("bmp(*.bmp)|*.bmp"), QStringLiteral("bmp"))) {
    return;
  }
  const Bytes bytes = overlay.exportPicture();
  const bool ok = writeFile(dialog.fileName().toStdString(), bytes);
  const SaveMessage message = saveResultMessage(ok, dialog.fileName().toStdString());
  showMessage(&overlay.overlayWindow(), userText(message.text), message.kind,
              userText(message.title));
}

bool confirmExit(OverlayControls& overlay) {
  return showMessage(&overlay.overlayWindow(), userText(kExitQuestion), kExitKind,
                     userText(kExitTitle));
}

}  // namespace torvane
