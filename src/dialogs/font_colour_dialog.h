#pragma once

#include <QDialog>

#include "tools/gesture_dialogs.h"

class QFontDialog;
class QComboBox;

namespace torvane {

// A font dialog with the colour in it: face, size, bold, italic, underline, strikeout and colour
// picked in one place, starting from the previous confirmed choice.
class FontColourDialog : public QDialog {
 public:
  FontColourDialog(QWidget* owner, const FontChoice* previous);
  FontChoice result() const;

 private:
  void chooseOtherColour();
  Colour currentColour() const;

  QFontDialog* fonts_;
  QComboBox* colours_;
};

}  // namespace torvane
