// A full-screen window showing the tests' pattern picture, the desktop the program freezes: the
// shell's own background is one flat colour, in which a shifted or scaled picture would not show.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "gnome/unique_pattern.h"

namespace {

class PatternWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.size() != size()) {
      const auto pattern = torvane::e2e::uniquePattern(width(), height());
      picture_ = QImage(width(), height(), QImage::Format_RGB32);
      for (int y = 0; y < height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(picture_.scanLine(y));
        for (int x = 0; x < width(); ++x) row[x] = 0xFF000000u | pattern.at(x, y);
      }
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
