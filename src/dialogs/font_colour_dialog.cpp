/*
 * Builds a font dialog with the colour in it: the toolkit's font widget embedded above a row with
 * a colour combo box, plus OK and Cancel. The constructor seeds the font widget and the combo from
 * the previous choice. Each combo entry carries its colour as uint data, so the combo's current
 * data is the chosen colour; chooseOtherColour adds further entries. result() reads the font
 * widget and that data back into a FontChoice, with the face name converted from the toolkit's
 * UTF-8 to GBK.
 */
#include "dialogs/font_colour_dialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "text/gbk_codec.h"

namespace torvane {

namespace {

struct NamedColour {
  const char* name;
  Colour colour;
};

// The sixteen classic colours a font dialog offers.
constexpr std::array<NamedColour, 16> kColours{{
    {QT_TRANSLATE_NOOP("FontColourDialog", "黑色"), 0x000000},
    {QT_TRANSLATE_NOOP("FontColourDialog", "褐红色"), 0x000080},
    {QT_TRANSLATE_NOOP("FontColourDialog", "绿色"), 0x008000},
    {QT_TRANSLATE_NOOP("FontColourDialog", "橄榄色"), 0x008080},
    {QT_TRANSLATE_NOOP("FontColourDialog", "深蓝色"), 0x800000},
    {QT_TRANSLATE_NOOP("FontColourDialog", "紫色"), 0x800080},
    {QT_TRANSLATE_NOOP("FontColourDialog", "深青色"), 0x808000},
    {QT_TRANSLATE_NOOP("FontColourDialog", "灰色"), 0x808080},
    {QT_TRANSLATE_NOOP("FontColourDialog", "银色"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("FontColourDialog", "红色"), 0x0000FF},
    {QT_TRANSLATE_NOOP("FontColourDialog", "酸橙色"), 0x00FF00},
    {QT_TRANSLATE_NOOP("FontColourDialog", "黄色"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("FontColourDialog", "蓝色"), 0xFF0000},
    {QT_TRANSLATE_NOOP("FontColourDialog", "紫红色"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("FontColourDialog", "水绿色"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("FontColourDialog", "白色"), 0xFFFFFF},
}};

// Colour keeps red in the low byte, then green, then blue: 0x0000FF gives QColor(255, 0, 0), and
// 0x800000 gives QColor(0, 0, 128).
QColor qcolour(Colour c) { return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF); }

QIcon swatch(Colour c) {
  QPixmap pixmap(24, 12);
  pixmap.fill(qcolour(c));
  return QIcon(pixmap);
}

// The colour is stored as uint item data so that findData can find an entry by colour later and
// currentColour can read it back.
void addColour(QComboBox* box, const QString& name, Colour c) {
  box->addItem(swatch(c), name, QVariant::fromValue(static_cast<uint>(c)));
}

}  // namespace

FontColourDialog::FontColourDialog(QWidget* owner, const FontChoice* previous)
    : QDialog(owner), fonts_(new QFontDialog(this)), colours_(new QComboBox(this)) {
  setWindowTitle(QCoreApplication::translate("FontColourDialog", "字体"));
  // With no buttons of its own, the outer button box is the only way to confirm. The Qt::Widget
  // flag makes the font dialog a child widget laid out inside this dialog, not a window of its
  // own.
  fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  fonts_->setWindowFlags(Qt::Widget);

  for (const NamedColour& c : kColours)
    addColour(colours_, QCoreApplication::translate("FontColourDialog", c.name), c.colour);
  // With no previous choice the start is black (0), the first entry of the table.
  const Colour startColour = previous ? previous->colour : 0;
  int index = colours_->findData(QVariant::fromValue(static_cast<uint>(startColour)));
  // A colour that is none of the sixteen gets an extra custom entry at the end, so that it can
  // still be the current one.
  if (index < 0) {
    addColour(colours_, QCoreApplication::translate("FontColourDialog", "自定义"), startColour);
    index = colours_->count() - 1;
  }
  colours_->setCurrentIndex(index);

  if (previous) {
    const FontSpec& f = previous->font;
    // Face names are kept in GBK, and the toolkit takes UTF-8.
    QFont font(QString::fromStdString(gbkToUtf8(f.name)));
    // A size of 0 or less leaves the font's default size.
    if (f.size > 0) font.setPointSize(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    fonts_->setCurrentFont(font);
  }

  auto* other =
      new QPushButton(QCoreApplication::translate("FontColourDialog", "其他颜色..."), this);
  connect(other, &QPushButton::clicked, this, &FontColourDialog::chooseOtherColour);
  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(new QLabel(QCoreApplication::translate("FontColourDialog", "颜色:"), this));
  colourRow->addWidget(colours_, 1);
  colourRow->addWidget(other);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fonts_);
  layout->addLayout(colourRow);
  layout->addWidget(buttons);
}

void FontColourDialog::chooseOtherColour() {
  const QColor chosen = QColorDialog::getColor(qcolour(currentColour()), this);
  // A cancelled colour dialog returns an invalid colour, and the selection stays as it was.
  if (!chosen.isValid()) return;
  const Colour c = rgb(chosen.red(), chosen.green(), chosen.blue());
  const int index = colours_->findData(QVariant::fromValue(static_cast<uint>(c)));
  // A colour already listed is selected rather than added twice; each new colour adds one more
  // custom entry.
  if (index >= 0) {
    colours_->setCurrentIndex(index);
    return;
  }
  addColour(colours_, QCoreApplication::translate("FontColourDialog", "自定义"), c);
  colours_->setCurrentIndex(colours_->count() - 1);
}

Colour FontColourDialog::currentColour() const {
  return static_cast<Colour>(colours_->currentData().toUInt());
}

// GB18030 holds every face name, so the name comes back unchanged the next time.
FontChoice FontColourDialog::result() const {
  const QFont font = fonts_->currentFont();
  FontChoice r;
  r.font.name = utf8ToGbk(font.family().toStdString());
  // pointSize() is -1 for a font sized in pixels; it is stored as 0, which the constructor treats
  // as no size.
  r.font.size = font.pointSize() > 0 ? font.pointSize() : 0;
  // Any weight from Bold upward counts as bold.
  r.font.bold = font.weight() >= QFont::Bold;
  r.font.italic = font.italic();
  r.font.underline = font.underline();
  r.font.strikeout = font.strikeOut();
  r.colour = currentColour();
  return r;
}

}  // namespace torvane
