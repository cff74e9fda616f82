#include "windows/open_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "display/display.h"

namespace torvane {

namespace {

std::vector<WindowSlot*>& allSlots() {
  static std::vector<WindowSlot*> windows;
  return windows;
}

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

WindowSlot::WindowSlot(WindowForm form) : form_(std::move(form)) { allSlots().push_back(this); }

WindowSlot::~WindowSlot() { std::erase(allSlots(), this); }

QWidget* windowAwaitingAnswer() {
  // A toolkit dialog opened from a modal window sits above it, so it comes first.
  if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
    return dialog;
  }
  for (const WindowSlot* slot : allSlots()) {
    if (slot->modal_ && slot->open_ && slot->open_->isVisible()) return slot->open_;
  }
  return nullptr;
}

void comeForward(ProgramWindow& overlay, WindowSlot& palette, const std::string& activationToken) {
  // The toolkit's Wayland windows activate with the token in this variable and clear it.
  if (!activationToken.empty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.c_str());
  if (overlay.isMinimized()) {
    overlay.setWindowState((overlay.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
  }
  overlay.raise();
  overlay.activateWindow();
  // Also done once the picture is active; done here as well where it already was.
  if (QWidget* answer = windowAwaitingAnswer()) {
    answer->raise();
    answer->activateWindow();
  } else if (ProgramWindow* shown = palette.window()) {
    shown->raise();
  }
}

void openWindow(WindowSlot& slot, ProgramWindow* owner, bool modal) {
  if (slot.open_ && slot.open_->isVisible()) {
    bringToFront(slot.open_);
    return;
  }
  delete slot.open_.data();
  ProgramWindow* created = slot.form_();
  created->setAttribute(Qt::WA_DeleteOnClose, modal);
  slot.open_ = created;
  slot.owned_ = owner != nullptr && !modal;
  slot.modal_ = modal;

  created->created();

  // A window that became a panel of another (the palette on Wayland) needs none of this: asking
  // for its native window would turn it and its siblings into surfaces of their own.
  if (created->isWindow() && owner) {
    if (slot.owned_) {
      stayAbove(created, owner);
      owner->addOwnedWindow(created);
    } else if (!placesOwnWindows()) {
      // A Wayland compositor shows a window that belongs to nobody behind the full-screen picture.
      stayAbove(created, owner);
    }
  }

  if (!modal) {
    created->show();
    return;
  }

  // Modal: the ownerless windows take no input until this one closes; owned ones stay usable.
  std::vector<std::pair<QPointer<ProgramWindow>, bool>> disabled;
  for (WindowSlot* other : allSlots()) {
    if (other == &slot || other->owned_ || !other->open_) continue;
    disabled.emplace_back(other->open_, other->open_->isEnabled());
    other->open_->setEnabled(false);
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
