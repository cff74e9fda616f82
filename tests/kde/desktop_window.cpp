// A full-screen window showing makeKdeDesktop at one pixel to one pixel: the desktop the KDE tests
// freeze, as KWin alone draws only black.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "kde/kde_desktop.h"

namespace {

class DesktopWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    const QSize size = this->size() * devicePixelRatio();
    if (picture_.size() != size) {
      const torvane::e2e::Pixels p = torvane::e2e::makeKdeDesktop(size.width(), size.height());
      picture_ = QImage(size, QImage::Format_RGB32);
      for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(picture_.scanLine(y));
        for (int x = 0; x < p.width; ++x) row[x] = 0xFF000000u | p.at(x, y);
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
  DesktopWindow window;
  window.showFullScreen();
  return app.exec();
}
