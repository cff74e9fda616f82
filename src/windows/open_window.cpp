#include "windows/open_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWindow>
#include <array>
#include <vector>

#include "platform/display.h"

namespace torvane {

namespace {

constexpr std::size_t kWindowCount = 3;

struct WindowSlot {
  WindowForm form;
  QPointer<ProgramWindow> open;
  bool owned = false;
  bool modal = false;
};

std::array<WindowSlot, kWindowCount>& windowSlots() {
  static std::array<WindowSlot, kWindowCount> windows;
  return windows;
}

WindowSlot& slotOf(WindowId window) { return windowSlots()[static_cast<std::size_t>(window)]; }

void stayAbove(ProgramWindow* window, ProgramWindow* below) {
  window->winId();
  below->winId();
  window->windowHandle()->setTransientParent(below->windowHandle());
}

void bringToFront(ProgramWindow* window) {
  if (window->isMinimized()) {
    window->showNormal();
    return;
  }
  window->raise();
  window->activateWindow();
}

}  // namespace

void registerWindowForm(WindowId window, WindowForm form) { slotOf(window).form = std::move(form); }

ProgramWindow* findWindow(WindowId window) { return slotOf(window).open; }

QWidget* windowAwaitingAnswer() {
  // A toolkit dialog opened from a modal window sits above it, so it comes first.
  if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
    return dialog;
  }
  for (const WindowSlot& slot : windowSlots()) {
    if (slot.modal && slot.open && slot.open->isVisible()) return slot.open;
  }
  return nullptr;
}

void openWindow(WindowId window, const WindowId* owner, bool modal) {
  WindowSlot& slot = slotOf(window);
  if (slot.open && slot.open->isVisible()) {
    bringToFront(slot.open);
    return;
  }
  if (!slot.form) return;
  delete slot.open.data();
  ProgramWindow* created = slot.form();
  created->setAttribute(Qt::WA_DeleteOnClose, modal);
  slot.open = created;
  slot.owned = owner != nullptr && !modal;
  slot.modal = modal;

  created->created();

  if (slot.owned && created->isWindow()) {
    if (ProgramWindow* ownerWindow = findWindow(*owner)) {
      stayAbove(created, ownerWindow);
      ownerWindow->addOwnedWindow(created);
    }
  } else if (window != WindowId::Overlay && !placesOwnWindows()) {
    // A Wayland compositor shows a window that belongs to nobody behind the full-screen picture.
    if (ProgramWindow* picture = findWindow(WindowId::Overlay)) stayAbove(created, picture);
  }

  if (!modal) {
    created->show();
    return;
  }

  // Modal: the ownerless windows take no input until this one closes; owned ones stay usable.
  std::vector<std::pair<QPointer<ProgramWindow>, bool>> disabled;
  for (std::size_t i = 0; i < kWindowCount; ++i) {
    WindowSlot& other = windowSlots()[i];
    if (&other == &slot || other.owned || !other.open) continue;
    disabled.emplace_back(other.open, other.open->isEnabled());
    other.open->setEnabled(false);
  }
  QEventLoop loop;
  QObject::connect(created, &QObject::destroyed, &loop, &QEventLoop::quit);
  created->show();
  loop.exec();
  for (auto& [other, wasEnabled] : disabled) {
    if (other) other->setEnabled(wasEnabled);
  }
}

}  // namespace torvane
