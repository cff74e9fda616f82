#include "windows/program_window.h"

#include <QCloseEvent>

namespace torvane {

// Closes every owned window still alive, then lets this one close.
void ProgramWindow::closeEvent(QCloseEvent* event) {
  for (const QPointer<ProgramWindow>& owned : owned_) {
    if (owned) owned->close();
  }
  event->accept();
}

}  // namespace torvane
