#pragma once

#include <QDBusConnection>
#include <QString>
#include <string>
#include <vector>

#include "harness/desktop_session.h"
#include "harness/screen_checks.h"

namespace torvane::e2e {

// The test's own connection to the headless GNOME session that scripts/with-gnome.sh started:
// keys and pointer through a remote-desktop session of mutter's, pixels through the shell's
// screenshot service (which answers only the name org.gnome.Screenshot, so the test takes it),
// and the portal's stored screenshot permission through the permission store. The shell starts
// in its overview; the session leaves it first.
class GnomeSession : public DesktopSession {
 public:
  GnomeSession();
  ~GnomeSession() override;

  int width() const { return width_; }
  int height() const { return height_; }

  // The whole screen, without the pointer.
  Pixels grabScreen() override;

  void moveMouse(int x, int y) override;
  void pressButton() override;
  void releaseButton() override;
  void pressKey(const std::string& name) override;
  // Keys held together, such as "Alt_L" and "o": pressed in order, released in reverse.
  void pressKeys(const std::vector<std::string>& names) override;

  // Opens the shell's overview, as the Super key does, and waits until it has finished opening.
  void openOverview();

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
