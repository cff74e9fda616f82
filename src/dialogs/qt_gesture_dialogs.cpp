/*
 * Implements GestureDialogs with a toolkit input box and the shared CommonDialog. A cancelled
 * dialog becomes an empty optional. Titles, prompts and filters go through userText to become
 * QStrings.
 */
#include "dialogs/qt_gesture_dialogs.h"

#include <QInputDialog>

#include "text/gbk_codec.h"
#include "text/user_text.h"

namespace torvane {

std::optional<std::string> QtGestureDialogs::inputBox(std::string_view title,
                                                      std::string_view prompt) {
  QInputDialog box(common_.owner());
  box.setWindowTitle(userText(title));
  box.setLabelText(userText(prompt));
  box.setInputMode(QInputDialog::TextInput);
  // The input box blocks input to every other window of the program until it closes.
  box.setWindowModality(Qt::ApplicationModal);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  // GB18030 holds every character, so nothing typed is lost on the way to the canvas.
  return utf8ToGbk(box.textValue().toStdString());
}

std::optional<FontChoice> QtGestureDialogs::chooseFont() {
  if (!common_.showFont()) return std::nullopt;
  return common_.font();
}

std::optional<std::string> QtGestureDialogs::choosePictureFile(std::string_view title,
                                                               std::string_view filter) {
  // A single filter and no default extension; the chosen path comes back as UTF-8.
  if (!common_.showOpen(userText(title), {userText(filter)}, QString())) return std::nullopt;
  return common_.fileName().toStdString();
}

}  // namespace torvane
