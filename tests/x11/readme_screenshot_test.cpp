/*
 * Draws a text-free desktop with Qt, starts the program over it, drives six tools with the X
 * pointer and saves the screen as a PNG for the README. drawnDesktop paints into a QImage and
 * converts it to Pixels. The test then selects each tool through the driver before using it, so
 * the tool order and the pauses decide what the marks look like. The test runs only when
 * TORVANE_SCREENSHOT names the output file.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "tools/tool_catalogue.h"
#include "x11/x11_palette_driver.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

// A plain desktop: a wallpaper, two application windows and a row of icons, drawn without text so
// that it looks the same wherever it is made.
Pixels drawnDesktop(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, width * 0.3, height);
  sky.setColorAt(0, QColor(0x2b, 0x5f, 0x9e));
  sky.setColorAt(1, QColor(0x8f, 0xc3, 0xe0));
  painter.fillRect(image.rect(), sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x3d, 0x7a, 0x4a));
  // Both ellipse centres lie below the bottom edge, at 1.25 and 1.2 of the height, so only their
  // tops show.
  painter.drawEllipse(QPointF(width * 0.25, height * 1.25), width * 0.7, height * 0.55);
  painter.setBrush(QColor(0x2f, 0x63, 0x3b));
  painter.drawEllipse(QPointF(width * 0.9, height * 1.2), width * 0.5, height * 0.45);

  const auto window = [&](QRect frame, QColor accent) {
    // The shadow is the frame shifted 5 right and 6 down in black at alpha 60. It is drawn first,
    // so the window body covers all of it but its edge.
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRect(frame.translated(5, 6));
    painter.setBrush(QColor(0xf4, 0xf4, 0xf2));
    painter.drawRect(frame);
    painter.setBrush(QColor(0x3a, 0x3f, 0x47));
    painter.drawRect(frame.x(), frame.y(), frame.width(), 26);
    for (int i = 0; i < 3; ++i) {
      painter.setBrush(QColor(i == 0 ? 0xe0615d : i == 1 ? 0xe8b74a : 0x68b95f));
      painter.drawEllipse(QPoint(frame.right() - 16 - 20 * i, frame.y() + 13), 6, 6);
    }
    painter.setBrush(accent);
    painter.drawRect(frame.x() + 14, frame.y() + 42, frame.width() / 3, 14);
    painter.setBrush(QColor(0xc9, 0xcd, 0xd3));
    // Grey lines start 72 px below the frame's top and repeat every 22 px while they stay more
    // than 16 px above its bottom. (line * 37) % 120 shortens them by 0, 37, 74, 111, 28 px and so
    // on.
    for (int line = 0; line * 22 + 72 < frame.height() - 16; ++line) {
      painter.drawRect(frame.x() + 14, frame.y() + 72 + line * 22,
                       frame.width() - 28 - (line * 37) % 120, 9);
    }
  };
  window(QRect(width / 10, height / 9, width * 2 / 5, height / 2), QColor(0x3a, 0x7b, 0xd5));
  window(QRect(width * 11 / 20, height / 4, width * 2 / 5, height * 5 / 9),
         QColor(0xd5, 0x6b, 0x3a));
  for (int i = 0; i < 4; ++i) {
    painter.setBrush(QColor(0xf2, 0xd0, 0x6b - i * 20));
    painter.drawRoundedRect(QRect(22, 40 + i * 80, 44, 36), 5, 5);
  }
  // Painting must end before the pixels are read back.
  painter.end();

  Pixels pixels{width, height, {}};
  pixels.data.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // RGB32 pixels carry an alpha of 0xFF; masking it off leaves 0xRRGGBB.
    for (int x = 0; x < width; ++x) pixels.data.push_back(image.pixel(x, y) & 0xFFFFFF);
  }
  return pixels;
}

// Torvane in use for the README: the palette over the frozen desktop with a brush stroke, a
// highlighter, stamps, bullet holes, soot and a burnt hole. Made by scripts/make-screenshot.sh,
// which names the file in TORVANE_SCREENSHOT; skipped otherwise.
TEST(ReadmeScreenshot, TorvaneInUse) {
  const char* output = std::getenv("TORVANE_SCREENSHOT");
  if (!output) GTEST_SKIP() << "made by scripts/make-screenshot.sh";
  XSession x;
  const Pixels desktop = drawnDesktop(x.screenWidth(), x.screenHeight());
  X11PaletteDriver driver(x, {{"SDL_AUDIODRIVER", "dummy"}, {"LANG", "en_US.UTF-8"}},
                          TORVANE_BINARY, &desktop);
  const int w = x.screenWidth();
  const int h = x.screenHeight();
  // Maps screen fractions to pixels: on a 1920x1080 screen, at(0.5, 0.25) gives (960, 270).
  const auto at = [&](double fx, double fy) {
    return std::pair<int, int>{static_cast<int>(fx * w), static_cast<int>(fy * h)};
  };
  const auto hold = [&](std::pair<int, int> point, std::chrono::milliseconds duration) {
    x.moveMouse(point.first, point.second);
    x.pressButton();
    XSession::pause(duration);
    x.releaseButton();
    XSession::pause(200ms);
  };

  driver.selectTool(Brush);
  std::vector<std::pair<int, int>> stroke;
  for (int i = 0; i <= 40; ++i) {
    // The stroke has 41 points that run from 0.1 to 0.42 of the width, along a sine wave reaching
    // 0.06 of the height either side of 0.24.
    stroke.push_back(at(0.1 + i * 0.008, 0.24 + 0.06 * std::sin(i * 0.3)));
  }
  x.drag(stroke);
  driver.selectTool(Highlighter);
  for (const double y : {0.86, 0.875}) x.drag({at(0.3, y), at(0.36, y), at(0.42, y)});
  driver.selectTool(Stamp);
  for (const auto& point : {at(0.72, 0.14), at(0.82, 0.2), at(0.9, 0.1)}) {
    x.click(point.first, point.second);
    XSession::pause(150ms);
  }
  driver.selectTool(Ak47);
  hold(at(0.78, 0.72), 700ms);
  driver.selectTool(Flame);
  hold(at(0.2, 0.8), 3000ms);
  driver.selectTool(Laser);
  x.click(at(0.52, 0.78).first, at(0.52, 0.78).second);
  XSession::pause(300ms);
  // Parks the pointer near the bottom-right corner, away from every mark, and waits before the
  // grab.
  x.moveMouse(w - 2, h - 2);
  XSession::pause(500ms);

  const Pixels screen = x.grabScreen();
  QImage image(screen.width, screen.height, QImage::Format_RGB32);
  for (int y = 0; y < screen.height; ++y) {
    // Grabbed pixels are 0xRRGGBB, so OR-ing in 0xFF000000 makes them opaque in the ARGB QImage.
    for (int px = 0; px < screen.width; ++px) image.setPixel(px, y, screen.at(px, y) | 0xFF000000u);
  }
  ASSERT_TRUE(image.save(QString::fromLocal8Bit(output), "PNG")) << output;
}

}  // namespace
}  // namespace torvane::e2e
