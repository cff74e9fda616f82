// A full-screen window that reports on its standard output every button press (at its global
// position) and every typed text, for the harness's own test.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

namespace {

class Probe : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint p = event->globalPosition().toPoint();
    std::printf("press %d %d\n", p.x(), p.y());
    std::fflush(stdout);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->text().isEmpty()) return;
    std::printf("key %s\n", event->text().toUtf8().constData());
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Probe probe;
  probe.showFullScreen();
  return app.exec();
}
