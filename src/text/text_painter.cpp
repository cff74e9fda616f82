#include "text/text_painter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>

#include "display/display.h"
#include "display/image_pixels.h"
#include "text/gbk_codec.h"

namespace torvane {

namespace {

constexpr const char* kFallbackFace = "宋体";
constexpr std::size_t kMaxFaceNameBytes = 32;

// The canvas's pixels per logical unit: it holds the output's physical pixels, so text drawn into
// it is sized for them and shows as large as the desktop's own text at any scale.
double canvasScale() {
  if (const std::optional<FractionalScale> fractional = fractionalScale()) {
    return fractional->scale;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

double logicalDotsPerInchY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// A font sized in points, made as large in canvas pixels as the desktop shows it.
QFont scaledToCanvas(QFont font) {
  const double scale = canvasScale();
  if (scale != 1 && font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * scale);
  return font;
}

QFont fontFrom(const FontSpec* spec) {
  if (!spec) return scaledToCanvas(QGuiApplication::font());
  const bool useFallback = spec->name.empty() || spec->name.size() >= kMaxFaceNameBytes;
  QFont font(QString::fromUtf8(useFallback ? kFallbackFace : gbkToUtf8(spec->name).c_str()));
  const int height =
      characterHeightPixels(std::max(0, spec->size), logicalDotsPerInchY() * canvasScale());
  if (height > 0) {
    font.setPixelSize(height);
  } else {
    font = scaledToCanvas(font);
  }
  font.setWeight(spec->bold ? QFont::Bold : QFont::Normal);
  font.setItalic(spec->italic);
  font.setUnderline(spec->underline);
  font.setStrikeOut(spec->strikeout);
  return font;
}

QString textFrom(std::string_view gbk) { return QString::fromUtf8(gbkToUtf8(gbk)); }

}  // namespace

int characterHeightPixels(int sizePoints, double dotsPerInch) {
  if (sizePoints <= 0) return 0;
  return static_cast<int>(std::lround(sizePoints * dotsPerInch / 72.0));
}

int textLineHeight(const FontSpec* font) {
  const QFontMetrics metrics(fontFrom(font));
  return metrics.ascent() + metrics.descent();
}

Rect drawTextLine(RasterImage& image, int x, int y, std::string_view gbkLine, const FontSpec* font,
                  Colour colour) {
  const QString text = textFrom(gbkLine);
  if (text.isEmpty() || image.width <= 0 || image.height <= 0) return {};
  QImage target = imageView(image);
  const QFont qfont = fontFrom(font);
  const QFontMetrics metrics(qfont);

  QTransform transform;
  transform.translate(x, y);
  if (font && font->angle != 0) transform.rotate(-font->angle / 10.0);

  QPainter painter(&target);
  painter.setFont(qfont);
  painter.setPen(QColor(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF));
  painter.setTransform(transform);
  painter.drawText(QPointF(0, metrics.ascent()), text);
  painter.end();

  // Glyph ink can overhang the advance (italics, some CJK faces): pad the reported area.
  const int pad = metrics.height() / 2 + 2;
  const QRect ink = metrics.boundingRect(text)
                        .translated(0, metrics.ascent())
                        .united(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()));
  const QRect changed = transform.mapRect(ink.adjusted(-pad, -pad, pad, pad))
                            .intersected(QRect(0, 0, image.width, image.height));
  return {changed.x(), changed.y(), changed.width(), changed.height()};
}

}  // namespace torvane
