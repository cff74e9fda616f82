/*
 * Takes a screenshot through KWin's ScreenShot2 interface on the session bus, and explains why
 * KWin may offer no such interface. captureWithKWin makes a non-blocking pipe and sends its write
 * end with the capture call, then drops its own copy of that end. It waits in a local event loop
 * for the reply, which describes the frame, and then reads exactly the announced number of raw
 * bytes from the read end. One deadline covers the whole capture, and pixelsFromKWinRawFrame turns
 * the bytes into pixels. kwinWithoutScreenshots only diagnoses: it checks who owns the bus names
 * and asks KWin how it composites.
 */
#include "capture/wayland/kwin_screenshot.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariantMap>
#include <cerrno>
#include <optional>
#include <vector>

#include "capture/wayland/kwin_raw_frame.h"

namespace torvane {

namespace {

using Clock = std::chrono::steady_clock;

// KWin answers a question about itself at once; one that does not is no reason to wait long.
constexpr int kKWinQueryMs = 2000;

// Closes a pipe end when the capture ends, whichever way.
struct Fd {
  // -1 means no descriptor is held, so reset and the destructor can both run without closing
  // anything twice.
  int fd = -1;
  ~Fd() { reset(); }
  // Setting fd back to -1 after closing makes a second reset, or the later destructor, do nothing.
  void reset() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// The method and its arguments before the options and the pipe: the output the program covers by
// name, or the whole workspace where that output is all there is.
QDBusMessage captureCall() {
  const QString service = QStringLiteral("org.kde.KWin.ScreenShot2");
  const QString path = QStringLiteral("/org/kde/KWin/ScreenShot2");
  const QString interface = QStringLiteral("org.kde.KWin.ScreenShot2");
  // The screen list is read only from a QGuiApplication; under a plain QCoreApplication primary
  // stays null and the whole workspace is asked for.
  const QScreen* primary = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                               ? QGuiApplication::primaryScreen()
                               : nullptr;
  // The named output is asked for only when there are several screens; for example, two screens
  // with a primary named X give CaptureScreen("X"). One screen, or a primary without a name, falls
  // back to CaptureWorkspace.
  if (primary && QGuiApplication::screens().size() > 1 && !primary->name().isEmpty()) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "CaptureScreen");
    call << primary->name();
    return call;
  }
  return QDBusMessage::createMethodCall(service, path, interface, "CaptureWorkspace");
}

// Only a reply of type "raw" is accepted, and each of the four sizes must convert to an unsigned
// number. A missing key gives an invalid QVariant whose toUInt reports false, so any absent field
// refuses the frame.
std::optional<KWinRawFrame> frameOf(const QVariantMap& results) {
  if (results.value("type").toString() != QLatin1String("raw")) return std::nullopt;
  bool ok[4] = {};
  const KWinRawFrame frame{
      results.value("width").toUInt(&ok[0]), results.value("height").toUInt(&ok[1]),
      results.value("stride").toUInt(&ok[2]), results.value("format").toUInt(&ok[3])};
  for (bool b : ok) {
    if (!b) return std::nullopt;
  }
  return frame;
}

// Reads exactly `size` bytes from the pipe before `deadline`; false if it ends or stalls sooner.
bool readAll(int fd, std::uint8_t* to, std::size_t size, Clock::time_point deadline) {
  std::size_t done = 0;
  // The time left is worked out again on each round, so many partial reads still share one
  // deadline: with 300 ms left after two short reads, poll waits at most 300 ms.
  while (done < size) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    // A signal interrupting poll is not a failure; the loop retries with the time recomputed.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // The read end is non-blocking, so a read after a spurious wake-up returns EAGAIN and the loop
    // retries. A result of 0 means KWin closed its end before all the bytes came, which gives
    // false.
    const ssize_t n = read(fd, to + done, size - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool nameHasOwner(const QDBusConnection& bus, const QString& name) {
  // A reply that is not valid, for example when the bus daemon gives an error, counts as no owner.
  const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(name);
  return owned.isValid() && owned.value();
}

// How KWin composites, in its own words: "gl2", "gles", "qpainter" or "none"; empty if unknown.
QString compositingType(const QDBusConnection& bus) {
  QDBusMessage call = QDBusMessage::createMethodCall("org.kde.KWin", "/Compositor",
                                                     "org.freedesktop.DBus.Properties", "Get");
  // Autostart is off so that asking never launches anything. Any error or empty reply leaves the
  // result empty.
  call.setAutoStartService(false);
  call << QStringLiteral("org.kde.kwin.Compositing") << QStringLiteral("compositingType");
  const QDBusMessage reply = bus.call(call, QDBus::Block, kKWinQueryMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().front().value<QDBusVariant>().variant().toString();
}

}  // namespace

// Returns a result without an error when there is no application, no bus or no KWin, or when KWin
// already owns the screenshot name. Only a KWin without that name is explained.
CaptureResult kwinWithoutScreenshots() {
  if (!QCoreApplication::instance()) return {};
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return {};
  if (!nameHasOwner(bus, "org.kde.KWin") || nameHasOwner(bus, "org.kde.KWin.ScreenShot2")) {
    return {};
  }
  const std::string none = "KWin offers no screenshot interface (org.kde.KWin.ScreenShot2)";
  const std::string portal = "KDE's screenshot portal asks KWin for its picture";
  const QString compositing = compositingType(bus);
  // Only "qpainter" and "none" mean compositing without OpenGL. Any other answer, an empty one
  // included, gives a plain error without a failure kind.
  if (compositing != QLatin1String("qpainter") && compositing != QLatin1String("none")) {
    return {none + ", and " + portal};
  }
  CaptureResult result{none + ": it offers one only while it composites with OpenGL, and here it " +
                       (compositing == QLatin1String("none")
                            ? "does not composite"
                            : "composites with QPainter, without OpenGL") +
                       "; " + portal + ", and KWin's screen casts need OpenGL too"};
  result.failure = CaptureFailure::KWinWithoutOpenGL;
  return result;
}

CaptureResult captureWithKWin(std::chrono::milliseconds bound) {
  // The deadline is taken first, so that the bus reply and the pixel read together stay within
  // bound.
  const Clock::time_point deadline = Clock::now() + bound;
  if (!QCoreApplication::instance()) return {"KWin's screenshot needs a Qt application"};
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return {"no session bus"};

  int ends[2];
  // O_NONBLOCK keeps readAll's reads from hanging, and O_CLOEXEC keeps both ends out of any child
  // process.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return {"no pipe for KWin's picture"};
  Fd readEnd{ends[0]};
  Fd writeEnd{ends[1]};

  QDBusMessage call = captureCall();
  // Outside KDE nobody owns the name, and nothing should be started to own it.
  call.setAutoStartService(false);
  call << QVariantMap{{"include-cursor", false}, {"native-resolution", true}}
       << QVariant::fromValue(QDBusUnixFileDescriptor(writeEnd.fd));
  // The bus timeout is given in int milliseconds; the default bound of 5 s gives 5000.
  const int boundMs = static_cast<int>(bound.count());
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, boundMs));
  // The message holds a copy of the write end; ours goes, so that the pipe ends with KWin's.
  call = QDBusMessage();
  writeEnd.reset();

  QEventLoop loop;
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(bound, &loop, &QEventLoop::quit);
  // The loop is skipped when the reply is already there. The single-shot timer ends it otherwise,
  // so it never runs longer than bound.
  if (!watcher.isFinished()) loop.exec();
  // A watcher that is still unfinished here means the timer ended the loop.
  if (!watcher.isFinished()) return {notWithin("KWin gave no picture", bound)};
  const QDBusPendingReply<QVariantMap> reply = watcher;
  if (reply.isError()) {
    return {"KWin's screenshot failed: " + reply.error().name().toStdString()};
  }

  const std::optional<KWinRawFrame> frame = frameOf(reply.value());
  // A reply that does not parse, or a frame that kwinRawFrameBytes refuses, gives no size, so
  // nothing is allocated for it.
  const std::optional<std::size_t> size = frame ? kwinRawFrameBytes(*frame) : std::nullopt;
  if (!size) return {"KWin announced a picture this program cannot read"};
  std::vector<std::uint8_t> data(*size);
  // The bytes are read only after the reply has described the frame. The deadline is the one set
  // at the start, so the time the reply took counts against the read.
  if (!readAll(readEnd.fd, data.data(), data.size(), deadline)) {
    return {notWithin("KWin did not hand over the whole picture", bound)};
  }
  return pixelsFromKWinRawFrame(*frame, data.data(), data.size());
}

}  // namespace torvane
