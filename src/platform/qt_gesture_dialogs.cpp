/*
 * Shows the text, font and file dialogs that a gesture asks for through the shared common dialog.
 * Each returns nothing when the user cancels. Typed text and font names are converted to GBK,
 * while file paths stay UTF-8.
 */
#include "platform/qt_gesture_dialogs.h"

#include <QInputDialog>

#include "platform/gbk_codec.h"

namespace torvane {

namespace {

// Uses the view's length, so the text need not end in a NUL.
QString qstring(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

std::optional<std::string> QtGestureDialogs::inputBox(std::string_view title,
                                                      std::string_view prompt) {
  // The box is parented to the common dialog's owner and is application-modal, so it blocks the
  // program's other windows until it is answered.
  QInputDialog box(common_.owner());
  box.setWindowTitle(qstring(title));
  box.setLabelText(qstring(prompt));
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowModality(Qt::ApplicationModal);
  // Any close other than OK, Escape included, gives no text.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  // GB18030 holds every character, so nothing typed is lost on the way to the canvas.
  return utf8ToGbk(box.textValue().toStdString());
}

std::optional<FontChoice> QtGestureDialogs::chooseFont() {
  // After OK, the chosen font is read back from the common dialog.
  if (!common_.showFont()) return std::nullopt;
  const CommonDialog::FontResult& f = common_.font();
  return FontChoice{utf8ToGbk(f.name.toStdString()),
                    f.size,
                    f.underline,
                    f.strikeout,
                    f.italic,
                    f.bold,
                    f.colour};
}

std::optional<std::string> QtGestureDialogs::choosePictureFile(std::string_view title,
                                                               std::string_view filter) {
  if (!common_.showOpen(qstring(title), qstring(filter), QString())) return std::nullopt;
  // The path is returned as UTF-8, unlike the typed text and the font name.
  return common_.fileName().toStdString();
}

}  // namespace torvane
