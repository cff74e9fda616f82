#pragma once

#include <QDBusConnection>
#include <QString>
#include <string>
#include <vector>

#include "e2e/pixels.h"
#include "e2e/screen_checks.h"

namespace torvane::e2e {

// The test's own connection to the headless GNOME session that scripts/with-gnome.sh started:
// keys and pointer through a remote-desktop session of mutter's, pixels through the shell's
// screenshot service (which answers only the name org.gnome.Screenshot, so the test takes it),
// and the portal's stored screenshot permission through the permission store. The shell starts
// in its overview; the session leaves it first.
class GnomeSession {
 public:
  GnomeSession();
  ~GnomeSession();
  GnomeSession(const GnomeSession&) = delete;
  GnomeSession& operator=(const GnomeSession&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // The whole screen, without the pointer.
  Pixels grabScreen();

  void moveMouse(int x, int y);
  void pressButton();
  void releaseButton();
  void click(int x, int y);
  // Press at the first point, move through the rest one event at a time, release at the last.
  void drag(const std::vector<Point>& path);
  // An X keysym, such as 0xff0d Return, pressed and released.
  void pressKey(unsigned keysym);
  // Keys held together, such as Alt and a letter: pressed in order, released in reverse.
  void pressKeys(const std::vector<unsigned>& keysyms);

  // The stored answer for applications outside a sandbox to "may it take screenshots?": "yes",
  // "no", or empty for none.
  std::string storedScreenshotAnswer();
  void storeScreenshotAnswer(const std::string& answer);

 private:
  QDBusMessage callRemoteDesktop(const QString& method, const QVariantList& arguments);
  QDBusMessage callPermissionStore(const QString& method, const QVariantList& arguments);

  QDBusConnection bus_;
  QString remoteDesktop_;
  int width_ = 0;
  int height_ = 0;
  Point pointerAt_{0, 0};
};

}  // namespace torvane::e2e
