// A full-screen window showing uniquePattern at one pixel to one pixel: the desktop that the tests
// on KDE and GNOME freeze, where the compositor's own background is black or one flat colour, in
// which a shifted or scaled picture would not show.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "harness/unique_pattern.h"

namespace {

class PatternWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    const QSize size = this->size() * devicePixelRatio();
    if (picture_.size() != size) {
      const auto pattern = torvane::e2e::uniquePattern(size.width(), size.height());
      picture_ = QImage(size, QImage::Format_RGB32);
      for (int y = 0; y < pattern.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(picture_.scanLine(y));
        for (int x = 0; x < pattern.width; ++x) row[x] = 0xFF000000u | pattern.at(x, y);
      }
      picture_.setDevicePixelRatio(devicePixelRatio());
    }
    QPainter(this).drawImage(0, 0, picture_);
  }

 private:
  QImage picture_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PatternWindow window;
  window.showFullScreen();
  return app.exec();
}
