#include "capture/wayland/portal_capture.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariantMap>
#include <atomic>
#include <string>
#include <utility>

#include "capture/wayland/portal_file.h"
#include "capture/wayland/portal_picture.h"
#include "capture/wayland/screenshot_permission.h"

namespace torvane {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Receives the portal's Response signal; QtDBus delivers signals to slots only.
class ResponseReceiver : public QObject {
  Q_OBJECT
 public:
  bool answered = false;
  uint code = 2;
  QVariantMap results;

 signals:
  void received();

 public slots:
  void onResponse(uint responseCode, const QVariantMap& responseResults) {
    if (answered) return;
    answered = true;
    code = responseCode;
    results = responseResults;
    emit received();
  }
};

QString uniqueToken() {
  static std::atomic<unsigned> next{0};
  return QStringLiteral("torvane_%1_%2").arg(getpid()).arg(next++);
}

bool meansNoPortal(const QString& dbusError) {
  static const QStringList kMissing = {
      "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
      "org.freedesktop.DBus.Error.UnknownInterface", "org.freedesktop.DBus.Error.UnknownMethod",
      "org.freedesktop.DBus.Error.UnknownObject"};
  return kMissing.contains(dbusError);
}

// The toolkit's screens with the primary first, when a GUI application knows them.
std::vector<LogicalScreen> knownScreens() {
  std::vector<LogicalScreen> screens;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return screens;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return screens;
  const auto add = [&screens](const QScreen* s) {
    const QRect g = s->geometry();
    screens.push_back({g.x(), g.y(), g.width(), g.height(), s->devicePixelRatio()});
  };
  add(primary);
  for (const QScreen* s : QGuiApplication::screens()) {
    if (s != primary) add(s);
  }
  return screens;
}

CaptureResult failed(std::string reason, CaptureFailure failure) {
  CaptureResult result{std::move(reason)};
  result.failure = failure;
  return result;
}

// xdg-desktop-portal 1.17 and later answer 2 also when the desktop's question went unanswered:
// the front end gives up waiting for its dialog after the bus's default 25 s and stores nothing,
// while a "no" of the user's is stored. A quicker refusal with nothing stored came without a
// question, when the desktop could not ask.
constexpr std::chrono::seconds kQuestionGivenUpAfter{20};

CaptureResult refused(std::chrono::steady_clock::duration waited) {
  if (waited >= kQuestionGivenUpAfter && storedScreenshotAnswer() == StoredScreenshotAnswer::None) {
    return failed("the desktop's question whether Torvane may take screenshots went unanswered",
                  CaptureFailure::NoAnswer);
  }
  return failed("the desktop refused to let Torvane take screenshots", CaptureFailure::Refused);
}

}  // namespace

CaptureResult captureWithPortal(std::chrono::milliseconds bound) {
  if (!QCoreApplication::instance()) return {"the portal capture needs a Qt application"};
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return {"no session bus"};

  // Subscribe before asking, so that an answer as quick as the call's reply is not missed.
  const QString token = uniqueToken();
  QString requestPath = QString::fromStdString(
      portalRequestPath(bus.baseService().toStdString(), token.toStdString()));
  ResponseReceiver receiver;
  const char* slot = SLOT(onResponse(uint, QVariantMap));
  bus.connect(kPortalService, requestPath, kRequestInterface, "Response", &receiver, slot);

  QDBusMessage call =
      QDBusMessage::createMethodCall(kPortalService, "/org/freedesktop/portal/desktop",
                                     "org.freedesktop.portal.Screenshot", "Screenshot");
  call << QString() << QVariantMap{{"interactive", false}, {"handle_token", token}};
  const int boundMs = static_cast<int>(bound.count());
  const auto asked = std::chrono::steady_clock::now();
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, boundMs));

  QEventLoop loop;
  QString callError;
  QString callErrorName;
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
    const QDBusPendingReply<QDBusObjectPath> reply = watcher;
    if (reply.isError()) {
      callErrorName = reply.error().name();
      callError = reply.error().message();
      loop.quit();
      return;
    }
    // Portals older than the handle_token convention answer on a path of their own choosing.
    const QString handle = reply.value().path();
    if (handle != requestPath) {
      bus.disconnect(kPortalService, requestPath, kRequestInterface, "Response", &receiver, slot);
      requestPath = handle;
      bus.connect(kPortalService, requestPath, kRequestInterface, "Response", &receiver, slot);
    }
  });
  QObject::connect(&receiver, &ResponseReceiver::received, &loop, &QEventLoop::quit);
  QTimer::singleShot(bound, &loop, &QEventLoop::quit);
  if (!receiver.answered) loop.exec();
  bus.disconnect(kPortalService, requestPath, kRequestInterface, "Response", &receiver, slot);

  if (!callErrorName.isEmpty()) {
    if (meansNoPortal(callErrorName)) return {"no screenshot portal on the session bus"};
    if (callErrorName == "org.freedesktop.DBus.Error.NoReply") {
      return failed(notWithin("the screenshot portal did not answer", bound),
                    CaptureFailure::NoAnswer);
    }
    return {"the screenshot portal failed: " + callError.toStdString()};
  }
  if (!receiver.answered) {
    return failed(notWithin("the screenshot portal gave no picture", bound),
                  CaptureFailure::NoAnswer);
  }
  // The portal's answers: 0 success, 1 cancelled (KDE's back end also answers 1 when it cannot
  // save its picture), anything else ended otherwise, which is how GNOME and the front end say
  // that the stored permission is "no" or that the question went unanswered.
  switch (receiver.code) {
    case 0:
      break;
    case 1:
      return failed(
          "the screenshot portal cancelled the screenshot or could not take it; check that the "
          "desktop's portal back end runs (on KDE a missing ~/Pictures folder is one known cause)",
          CaptureFailure::CancelledOrFailed);
    default:
      return refused(std::chrono::steady_clock::now() - asked);
  }
  const QString uri = receiver.results.value("uri").toString();
  if (uri.isEmpty()) return {"the screenshot portal answered without a picture"};
  return takePortalPicture(uri, knownScreens());
}

}  // namespace torvane

#include "portal_capture.moc"
