/*
 * Lays out an enlarged overview of the generated artwork on one tall canvas, then crops it to the
 * height used. Sheet acts as a flowing cursor: cells go left to right and wrap to a new row when
 * the next one would cross the right margin. Each row is as tall as its tallest cell plus label
 * and margin. draw adds a heading and then the cells for each kind of artwork in a fixed order,
 * and headings always start a new row.
 */
#include "contact_sheet.h"

#include <QFont>
#include <QPainter>

namespace torvane::assetgen {
namespace {

constexpr int kMargin = 16;
constexpr int kLabelHeight = 18;
constexpr int kWidth = 1240;

// Squares of 8 pixels are counted from the rectangle's own corner, so every cell starts with a
// light square; the clip trims the last squares where the size is not a multiple of 8.
void checkerboard(QPainter& p, const QRect& r) {
  p.save();
  p.setClipRect(r);
  for (int y = r.top(); y <= r.bottom(); y += 8) {
    for (int x = r.left(); x <= r.right(); x += 8) {
      const bool dark = ((x - r.left()) / 8 + (y - r.top()) / 8) % 2;
      p.fillRect(x, y, 8, 8, dark ? QColor(0xc8, 0xc8, 0xc8) : QColor(0xee, 0xee, 0xee));
    }
  }
  p.restore();
}

// Converting first gives the pixels an alpha channel; any pixel whose colour is exactly magenta,
// whatever its alpha, becomes fully transparent black.
QImage magentaToClear(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      if ((out.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) out.setPixel(x, y, 0);
    }
  }
  return out;
}

class Sheet {
 public:
  explicit Sheet(QImage& image) : painter_(&image) {
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter_.setFont(font);
  }

  void heading(const QString& text) {
    newRow();
    QFont bold = painter_.font();
    bold.setPixelSize(15);
    bold.setBold(true);
    painter_.save();
    painter_.setFont(bold);
    painter_.setPen(QColor(0x20, 0x20, 0x20));
    // The baseline is 16 pixels below the row top; the heading then takes 26 pixels before the
    // first row of cells.
    painter_.drawText(kMargin, y_ + 16, text);
    painter_.restore();
    y_ += 26;
  }

  // Draws `image` enlarged `scale` times in the next cell; returns the cell's image rectangle.
  QRect cell(const QImage& image, int scale, const QString& label, bool checkered) {
    const QRect r(0, 0, image.width() * scale, image.height() * scale);
    // A 32-pixel cursor at scale 4 advances x by 144 from 16, so cells sit at 16, 160, … 1024, and
    // the ninth, at 1168 + 128 > 1224, wraps: eight per row, each row 128 + 18 + 16 = 162 tall.
    if (x_ + r.width() > kWidth - kMargin) newRow();
    const QRect placed = r.translated(x_, y_);
    if (checkered) {
      checkerboard(painter_, placed);
    } else {
      painter_.fillRect(placed, Qt::white);
    }
    painter_.drawImage(placed, image);
    painter_.setPen(QColor(0x90, 0x90, 0x90));
    painter_.drawRect(placed.adjusted(-1, -1, 0, 0));
    painter_.setPen(QColor(0x20, 0x20, 0x20));
    painter_.drawText(QRect(x_ - 4, placed.bottom() + 3, r.width() + 8, kLabelHeight),
                      Qt::AlignHCenter | Qt::AlignTop, label);
    x_ += r.width() + kMargin;
    rowHeight_ = std::max(rowHeight_, r.height() + kLabelHeight + kMargin);
    return placed;
  }

  // Marks image pixel (x, y) of a cell drawn at `scale` with a 2-pixel magenta frame and a thin
  // blue one two pixels further out, so it shows on both light and dark art.
  void outlinePixel(const QRect& cellRect, int x, int y, int scale) {
    const QRect px(cellRect.left() + x * scale, cellRect.top() + y * scale, scale, scale);
    painter_.setPen(QPen(QColor(0xff, 0x00, 0xc8), 2));
    painter_.drawRect(px.adjusted(-1, -1, 0, 0));
    painter_.setPen(QPen(QColor(0x00, 0xb4, 0xff), 1));
    painter_.drawRect(px.adjusted(-3, -3, 2, 2));
  }

  int bottom() {
    // Closing the row adds the last row's height, so the returned y covers every cell and its
    // label.
    newRow();
    return y_;
  }

 private:
  void newRow() {
    if (rowHeight_) y_ += rowHeight_;
    x_ = kMargin;
    rowHeight_ = 0;
  }

  QPainter painter_;
  int x_ = kMargin;
  int y_ = kMargin;
  int rowHeight_ = 0;
};

// Draws everything from the top of `image` down and returns the height used.
int draw(QImage& image, const std::vector<CursorArt>& cursors,
         const std::vector<PictureArt>& toolbar, const std::vector<PictureArt>& pictures,
         const QImage& penguin, const QImage& icon) {
  Sheet sheet(image);
  constexpr int kCursorScale = 4;
  sheet.heading("Cursors (hotspot outlined)");
  for (const CursorArt& c : cursors) {
    // The label drops the first 7 characters, "cursor_", and adds the hotspot, e.g. "bucket
    // (7,0)".
    const QRect r = sheet.cell(
        c.image, kCursorScale,
        QString("%1 (%2,%3)").arg(QString::fromStdString(c.file).mid(7)).arg(c.hotX).arg(c.hotY),
        true);
    sheet.outlinePixel(r, c.hotX, c.hotY, kCursorScale);
  }
  sheet.heading("Toolbar images (on white)");
  for (const PictureArt& t : toolbar) {
    sheet.cell(t.image, 4, QString::fromStdString(t.file).mid(8), false);
  }
  sheet.heading("Pictures (magenta shown as checkerboard)");
  for (const PictureArt& p : pictures) {
    // Smaller pictures are enlarged more: up to 20 pixels wide by 6, up to 50 by 4, wider by 2; a
    // 40-pixel picture becomes 160.
    const int scale = p.image.width() <= 20 ? 6 : p.image.width() <= 50 ? 4 : 2;
    sheet.cell(magentaToClear(p.image), scale, QString::fromStdString(p.file), true);
  }
  sheet.heading("Promotion picture and application icon");
  sheet.cell(penguin, 6, "promo_penguin", false);
  sheet.cell(icon, 2, "torvane (64 x 64)", true);
  return sheet.bottom();
}

}  // namespace

QImage contactSheet(const std::vector<CursorArt>& cursors, const std::vector<PictureArt>& toolbar,
                    const std::vector<PictureArt>& pictures, const QImage& penguin,
                    const QImage& icon) {
  // The canvas has a fixed height of 4000; it is filled first and then cut to the height draw
  // returns.
  QImage sheet(kWidth, 4000, QImage::Format_RGB32);
  sheet.fill(QColor(0xfa, 0xfa, 0xf7));
  const int height = draw(sheet, cursors, toolbar, pictures, penguin, icon);
  return sheet.copy(0, 0, kWidth, height);
}

}  // namespace torvane::assetgen
