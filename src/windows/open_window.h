#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "windows/program_window.h"

namespace torvane {

using WindowForm = std::function<ProgramWindow*()>;

// One of the program's windows: made from its form each time it opens, at most one at a time.
// The start routine makes one for each window and hands them to the windows that open others.
class WindowSlot {
 public:
  explicit WindowSlot(WindowForm form);
  ~WindowSlot();
  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;

  // The window made by the last opening, while it exists (also during its creation handler).
  ProgramWindow* window() const { return open_; }

 private:
  friend void openWindow(WindowSlot& slot, ProgramWindow* owner, bool modal);
  friend QWidget* windowAwaitingAnswer();

  WindowForm form_;
  QPointer<ProgramWindow> open_;
  bool owned_ = false;
  bool modal_ = false;
};

// Creates the window from its form, runs its creation handler and shows it. An owned window stays
// above its owner and closes with it. A modal window disables the ownerless windows (restoring
// their former state afterwards), leaves owned windows usable, and this call returns only when it
// has closed; its owner does not own it, and only where the compositor places the windows is it
// kept above it. Opening a window that is already open restores or activates it instead.
void openWindow(WindowSlot& slot, ProgramWindow* owner, bool modal);

// The visible modal window that waits for the user (a message box, a dialog, or a modal window
// of openWindow), or nullptr. It has to stay in sight above the program's other windows.
QWidget* windowAwaitingAnswer();

// Brings the program to the front, as a later start on the same display asks: the picture comes
// back from under other windows (restored if minimised) and is activated, with the window that
// waits for an answer above it, else the palette. `activationToken` is the one the later start
// handed on ("" for none), which a Wayland compositor needs before it activates a window.
void comeForward(ProgramWindow& overlay, WindowSlot& palette, const std::string& activationToken);

}  // namespace torvane
