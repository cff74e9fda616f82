/*
 * Helpers that wait for the program's titled windows and drive its dialogs with XSession key and
 * mouse events. answerDialog and typeSavePath type into a dialog only after it has shown.
 * answerDialog also waits for the dialog to have the keyboard first and for it to close
 * afterwards.
 */
#include "x11/palette_boxes.h"

#include <algorithm>

namespace torvane::e2e {

using namespace std::chrono_literals;

std::optional<WindowInfo> waitForTitled(XSession& x, X11PaletteDriver& driver,
                                        const std::string& title) {
  return x.waitForWindow(
      driver.process().pid(), [&](const WindowInfo& w) { return w.title == title; }, 10s);
}

bool waitForFocusedTitled(XSession& x, X11PaletteDriver& driver, const std::string& title) {
  const auto window = waitForTitled(x, driver, title);
  // False when the window never shows, or when it shows but does not become active within 3 s.
  return window && waitUntil([&] { return x.activeWindow() == window->id; }, 3s);
}

void answerDialog(XSession& x, pid_t pid, const std::string& title, const std::string& text) {
  const auto box = x.waitForWindow(
      pid, [&](const WindowInfo& w) { return w.title == title; }, 5s);
  ASSERT_TRUE(box) << "no window \"" << title << "\"";
  ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == box->id; }, 3s))
      << "\"" << title << "\" never had the keyboard";
  x.typeText(text);
  x.pressKey("Return");
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto open = x.windowsOf(pid);
        return std::none_of(open.begin(), open.end(),
                            [&](const WindowInfo& w) { return w.id == box->id; });
      },
      5s))
      << "\"" << title << "\" stays";
}

void typeSavePath(XSession& x, X11PaletteDriver& driver, const std::string& path, int fileType) {
  driver.clickToolbarButton(2, 2);
  ASSERT_TRUE(waitForTitled(x, driver, "保存文件"));
  XSession::pause(300ms);
  if (fileType > 0) {
    // The list of types sits below the name field, at the dialog's foot: opened with a click,
    // moved down in and closed with the keys; then back to the name field by its label's key.
    const auto dialog = waitForTitled(x, driver, "保存文件");
    ASSERT_TRUE(dialog);
    // The point 18 pixels above the dialog's bottom edge, at its horizontal centre, is taken to be
    // the file type list.
    x.click(dialog->x + dialog->width / 2, dialog->y + dialog->height - 18);
    XSession::pause(300ms);
    for (int i = 0; i < fileType; ++i) x.pressKey("Down");
    x.pressKey("Return");
    x.pressKeys({"Alt_L", "n"});
  }
  // The 80 BackSpaces clear a proposed name of up to 80 characters before the path is typed.
  for (int i = 0; i < 80; ++i) x.pressKey("BackSpace");
  x.typeText(path);
  x.pressKey("Return");
}

}  // namespace torvane::e2e
