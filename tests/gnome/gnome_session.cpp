/*
 * Drives the headless GNOME session over the session bus: every request goes through one blocking
 * call helper, and checked turns any error reply into an exception. Construction reads the screen
 * size from the environment, takes the org.gnome.Screenshot name, starts one remote-desktop
 * session for the whole process, parks the pointer in the bottom-right corner and leaves the
 * overview, so that later relative moves start from a known point. Input goes to the
 * remote-desktop session, screenshots come back through a temporary PNG file, and the screenshot
 * answer is read and written in the permission store under the empty application id.
 */
#include "gnome/gnome_session.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "harness/key_names.h"

namespace torvane::e2e {

namespace {

using namespace std::chrono_literals;

constexpr int kLeftButton = 272;  // BTN_LEFT
// Each pointer move an event of its own, as a hand makes them.
// Past any output, so that the pointer rests in the bottom-right corner: the top-left one opens
// the overview.
constexpr double kFarAway = 100000;

// Any reply other than a method return, an error or a timeout among them, becomes an exception
// that names the request and carries the bus's error text.
QDBusMessage checked(const QDBusMessage& reply, const char* what) {
  if (reply.type() != QDBusMessage::ReplyMessage) {
    throw std::runtime_error(std::string(what) + ": " + reply.errorMessage().toStdString());
  }
  return reply;
}

QDBusMessage call(QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  // Blocks for at most 10 s, and the caller gets a timeout back as an error reply.
  return bus.call(message, QDBus::Block, 10000);
}

bool overviewActive(QDBusConnection& bus) {
  const QDBusMessage reply =
      checked(call(bus, "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties",
                   "Get", {QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive")}),
              "the shell's overview state");
  // Properties.Get answers with a variant, so the value is unwrapped from its QDBusVariant before
  // it is read as a bool.
  return qdbus_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}

}  // namespace

GnomeSession::GnomeSession() : bus_(QDBusConnection::sessionBus()) {
  const char* size = std::getenv("TORVANE_GNOME_SIZE");
  // The variable must read as two integers, such as 1024x768; if it is absent or reads otherwise,
  // the tests are running outside the script's session.
  if (!size || std::sscanf(size, "%dx%d", &width_, &height_) != 2) {
    throw std::runtime_error("no GNOME session: run the tests via scripts/with-gnome.sh");
  }
  if (!bus_.registerService("org.gnome.Screenshot")) {
    throw std::runtime_error("cannot take the name org.gnome.Screenshot");
  }
  // One remote-desktop session for the whole process: the keys of a session started after an
  // earlier one ended did not reach the program's windows (the shell's own dialog still got them).
  static const QString remoteDesktop = [this] {
    const QDBusMessage created =
        checked(call(bus_, "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                     "org.gnome.Mutter.RemoteDesktop", "CreateSession", {}),
                "a remote-desktop session");
    // CreateSession answers with the new session's object path, which every later input call
    // addresses.
    const QString path = qdbus_cast<QDBusObjectPath>(created.arguments().first()).path();
    checked(call(bus_, "org.gnome.Mutter.RemoteDesktop", path,
                 "org.gnome.Mutter.RemoteDesktop.Session", "Start", {}),
            "starting the remote-desktop session");
    return path;
  }();
  // The static is filled in by the first GnomeSession only, and later ones in the same process
  // reuse its path.
  remoteDesktop_ = remoteDesktop;
  // A move far past any screen size leaves the pointer clamped in the bottom-right corner, so its
  // place is known without reading it back.
  callRemoteDesktop("NotifyPointerMotionRelative", {kFarAway, kFarAway});
  pointerAt_ = {width_ - 1, height_ - 1};
  // Escape is sent only when the overview is open; the poll of up to 5 s then waits for it to
  // close, because the key does not take effect at once.
  if (overviewActive(bus_)) pressKey("Escape");
  if (!waitUntil([&] { return !overviewActive(bus_); }, 5s)) {
    throw std::runtime_error("the shell stays in its overview");
  }
  // The overview's closing animation.
  std::this_thread::sleep_for(500ms);
}

void GnomeSession::openOverview() {
  // The poll confirms that the shell has reacted to the key before the wait for the animation
  // starts.
  pressKey("Super_L");
  if (!waitUntil([&] { return overviewActive(bus_); }, 5s)) {
    throw std::runtime_error("the shell's overview does not open");
  }
  // The overview's opening animation.
  std::this_thread::sleep_for(500ms);
}

// Releases the name taken in the constructor.
GnomeSession::~GnomeSession() { bus_.unregisterService("org.gnome.Screenshot"); }

QDBusMessage GnomeSession::callRemoteDesktop(const QString& method, const QVariantList& arguments) {
  return call(bus_, "org.gnome.Mutter.RemoteDesktop", remoteDesktop_,
              "org.gnome.Mutter.RemoteDesktop.Session", method, arguments);
}

QDBusMessage GnomeSession::callPermissionStore(const QString& method,
                                               const QVariantList& arguments) {
  return call(bus_, "org.freedesktop.impl.portal.PermissionStore",
              "/org/freedesktop/impl/portal/PermissionStore",
              "org.freedesktop.impl.portal.PermissionStore", method, arguments);
}

Pixels GnomeSession::grabScreen() {
  char path[] = "/tmp/torvane-gnome-shot-XXXXXX.png";
  // The last 4 characters, ".png", stay as the suffix while the X's are replaced. The file is
  // created empty, and only its name is handed to the shell, which writes the picture there.
  const int fd = mkstemps(path, 4);
  if (fd < 0) throw std::runtime_error("no temporary file");
  close(fd);
  // The arguments ask for no pointer and no flash, with the picture written to the named file.
  const QDBusMessage reply = checked(
      call(bus_, "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
           "org.gnome.Shell.Screenshot", "Screenshot", {false, false, QString::fromUtf8(path)}),
      "a screenshot");
  QImage image(QString::fromUtf8(path));
  // The file is removed as soon as it has been loaded, whether or not the screenshot succeeded.
  unlink(path);
  // The reply's first argument is the shell's own success flag; a false flag and an unreadable
  // file both count as no screenshot.
  if (!reply.arguments().value(0).toBool() || image.isNull()) {
    throw std::runtime_error("the shell took no screenshot");
  }
  image = image.convertToFormat(QImage::Format_RGB32);
  Pixels pixels{
      image.width(), image.height(),
      std::vector<std::uint32_t>(static_cast<std::size_t>(image.width()) * image.height())};
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // RGB32 puts an opaque alpha byte on top; masking it off leaves 0xRRGGBB values, so grabs
      // compare equal to pictures built without alpha.
      pixels.data[static_cast<std::size_t>(y) * image.width() + x] = row[x] & 0xFFFFFF;
    }
  }
  return pixels;
}

// Relative moves from a known place: an absolute one needs a screen-cast stream.
void GnomeSession::moveMouse(int x, int y) {
  // Sends the difference from the tracked place. For example, from the parked (1023, 767) on a
  // 1024 x 768 screen, a move to (150, 500) sends (-873, -267). Every move must go through here,
  // or pointerAt_ stops matching the real pointer.
  callRemoteDesktop("NotifyPointerMotionRelative",
                    {double(x - pointerAt_.first), double(y - pointerAt_.second)});
  pointerAt_ = {x, y};
  settleInput();
}

void GnomeSession::pressButton() {
  callRemoteDesktop("NotifyPointerButton", {kLeftButton, true});
  settleInput();
}

void GnomeSession::releaseButton() {
  callRemoteDesktop("NotifyPointerButton", {kLeftButton, false});
  settleInput();
}

void GnomeSession::pressKey(const std::string& name) { pressKeys({name}); }

void GnomeSession::pressKeys(const std::vector<std::string>& names) {
  std::vector<unsigned> keysyms;
  // Every name is turned into a keysym before any key goes down.
  for (const std::string& name : names) keysyms.push_back(keysymNamed(name));
  for (const unsigned keysym : keysyms) {
    checked(callRemoteDesktop("NotifyKeyboardKeysym", {keysym, true}), "a key");
  }
  // Releasing in reverse keeps modifiers held until the last key is up, so {"Alt_L", "o"} arrives
  // as Alt+O.
  for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym) {
    checked(callRemoteDesktop("NotifyKeyboardKeysym", {*keysym, false}), "a key");
  }
  settleInput();
}

std::string GnomeSession::storedScreenshotAnswer() {
  using Permissions = QMap<QString, QStringList>;
  // The reply's permission table maps application ids to string lists, and this type must be
  // registered before qdbus_cast can read it.
  qDBusRegisterMetaType<Permissions>();
  const QDBusMessage reply =
      callPermissionStore("Lookup", {QStringLiteral("screenshot"), QStringLiteral("screenshot")});
  // An error reply reads as no stored answer.
  if (reply.type() != QDBusMessage::ReplyMessage) return {};
  const auto permissions = qdbus_cast<Permissions>(reply.arguments().first());
  // The answer is the first string stored under the empty application id, or empty when there is
  // none.
  return permissions.value(QString()).value(0).toStdString();
}

void GnomeSession::storeScreenshotAnswer(const std::string& answer) {
  const QString table = QStringLiteral("screenshot");
  if (answer.empty()) {
    // Fails only where there is nothing to delete.
    callPermissionStore("DeletePermission", {table, table, QString()});
    return;
  }
  // With the create flag set to true, the call is not refused if the table does not exist yet. The
  // answer is stored as a one-string list under the empty application id.
  checked(callPermissionStore("SetPermission", {table, true, table, QString(),
                                                QStringList{QString::fromStdString(answer)}}),
          "storing the screenshot permission");
}

}  // namespace torvane::e2e
