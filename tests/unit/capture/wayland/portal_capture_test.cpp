/*
 * Tests captureWithPortal against a fake screenshot portal on a private D-Bus session bus.
 * PrivateBus starts a dbus-daemon once per suite, and the suite points DBUS_SESSION_BUS_ADDRESS at
 * it before the QCoreApplication exists. Each test then serves FakePortal from a second, named
 * connection. The portal answers Screenshot and, unless silent, sends the Response signal on the
 * request path before its reply. Tests check that the picture is read and its file removed, that
 * the request is non-interactive, and the error text and failure kind for each answer without a
 * picture. The no-bus case runs in a death-test child.
 */
#include "capture/wayland/portal_capture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "capture/wayland/portal_picture.h"

namespace torvane {
namespace {

// A session bus of the test's own, with no service that could be started on demand, so that only
// the fake portal below answers.
class PrivateBus {
 public:
  PrivateBus() {
    // The configuration lives in the temporary directory. It has the bus listen on a socket there,
    // authenticate by EXTERNAL, and let any connection send, eavesdrop and own names.
    const QString config = dir.filePath("bus.conf");
    QFile file(config);
    // Without its configuration no bus starts, and the address stays empty.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
        dir.path().toUtf8() +
        "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n");
    file.close();
    // The daemon goes with the test process, even one that crashes.
    daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // --print-address makes the daemon write its address as the first line on stdout.
    daemon.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address"});
    // Waits up to 10 s. If the line never arrives, the address stays empty and SetUp fails every
    // test.
    if (daemon.waitForReadyRead(10000)) address = QString::fromUtf8(daemon.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon.terminate();
    daemon.waitForFinished(5000);
  }
  QString address;

 private:
  QTemporaryDir dir;
  QProcess daemon;
};

// The application and its argc and argv are function-local statics, made on the first call and
// kept until exit, because the application refers to argc and argv.
QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "portal_capture_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

enum class Answer { Picture, PictureWithoutUri, CancelOrFail, Refuse, Silent };

// The screenshot portal's side of the contract: it answers on the request path made from the
// caller's name and handle_token, and (as a quick portal may) sends the answer before the reply
// to the call.
class FakePortal : public QDBusVirtualObject {
 public:
  FakePortal(QDBusConnection connection, Answer answer, QString uri)
      : connection_(connection), answer_(answer), uri_(std::move(uri)) {}

  QString introspect(const QString&) const override { return {}; }

  // Only the Screenshot method of the portal's Screenshot interface is handled; other calls are
  // left unanswered by returning false.
  bool handleMessage(const QDBusMessage& call, const QDBusConnection&) override {
    if (call.interface() != "org.freedesktop.portal.Screenshot" || call.member() != "Screenshot") {
      return false;
    }
    // The options map is the second argument of the Screenshot call.
    const auto options = qdbus_cast<QVariantMap>(call.arguments().value(1));
    const QString token = options.value("handle_token").toString();
    // Defaults to true when the caller leaves the option out, so a test sees false only if false
    // was asked for.
    interactive = options.value("interactive", true).toBool();
    // Built with the same portalRequestPath the capture code uses, so both sides agree on where
    // the Response goes.
    requestPath = QString::fromStdString(
        portalRequestPath(call.service().toStdString(), token.toStdString()));
    if (answer_ != Answer::Silent) {
      // 1: cancelled, or KDE's back end could not save its picture; 2: GNOME's "no".
      const uint code = answer_ == Answer::CancelOrFail ? 1 : answer_ == Answer::Refuse ? 2 : 0;
      QVariantMap results;
      // Only Answer::Picture carries a uri. PictureWithoutUri sends code 0 with an empty map.
      if (answer_ == Answer::Picture) results["uri"] = uri_;
      QDBusMessage response = QDBusMessage::createTargetedSignal(
          call.service(), requestPath, "org.freedesktop.portal.Request", "Response");
      response << code << results;
      connection_.send(response);
    }
    // The reply goes out after the Response, so the capture must already be listening on the
    // request path before its call returns.
    connection_.send(call.createReply(QVariant::fromValue(QDBusObjectPath(requestPath))));
    return true;
  }

  QString requestPath;
  bool interactive = true;

 private:
  QDBusConnection connection_;
  Answer answer_;
  QString uri_;
};

class PortalCapture : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Made once for the whole suite and deleted in TearDownTestSuite, so every test shares one
    // daemon.
    bus = new PrivateBus;
    // The program's own session bus connection is made once per process, from this variable.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address.toUtf8().constData(), 1);
    // The application is created only after the variable is set, so the program's bus connection
    // uses the private bus.
    application();
  }
  static void TearDownTestSuite() {
    delete bus;
    bus = nullptr;
  }

  void SetUp() override { ASSERT_FALSE(bus->address.isEmpty()) << "dbus-daemon did not start"; }

  // Serves the portal from a second connection to the same bus for the length of one test.
  std::unique_ptr<FakePortal> servePortal(Answer answer, const QString& uri = {}) {
    // Named "fake-portal" so that TearDown can disconnect it by name. It is a separate connection
    // from the one the capture code uses.
    portalConnection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(bus->address, "fake-portal"));
    auto portal = std::make_unique<FakePortal>(*portalConnection, answer, uri);
    EXPECT_TRUE(portalConnection->registerService("org.freedesktop.portal.Desktop"));
    EXPECT_TRUE(
        portalConnection->registerVirtualObject("/org/freedesktop/portal/desktop", portal.get()));
    return portal;
  }

  // Resetting portalConnection makes a second call do nothing. The loop in
  // ExplainsEveryAnswerThatHoldsNoPicture relies on this, since gtest calls TearDown again after
  // that loop's own calls.
  void TearDown() override {
    if (portalConnection) {
      portalConnection->unregisterObject("/org/freedesktop/portal/desktop");
      portalConnection->unregisterService("org.freedesktop.portal.Desktop");
      portalConnection.reset();
      QDBusConnection::disconnectFromBus("fake-portal");
    }
  }

  static PrivateBus* bus;
  std::unique_ptr<QDBusConnection> portalConnection;
};

PrivateBus* PortalCapture::bus = nullptr;

TEST_F(PortalCapture, ExplainsThatNoPortalIsOnTheBus) {
  // No portal is served, so the portal's service name has no owner on the bus.
  const CaptureResult result = captureWithPortal(std::chrono::seconds(5));
  EXPECT_FALSE(result.hasPicture());
  EXPECT_EQ(result.error, "no screenshot portal on the session bus");
}

TEST_F(PortalCapture, TakesThePictureThePortalSavedAndRemovesIt) {
  QTemporaryDir saved;
  const QString path = saved.filePath("out.png");
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(0xFF336699);
  picture.setPixel(5, 3, 0xFFFFFFFF);
  ASSERT_TRUE(picture.save(path, "PNG"));
  const auto portal = servePortal(Answer::Picture, QUrl::fromLocalFile(path).toString());

  const CaptureResult result = captureWithPortal(std::chrono::seconds(5));
  ASSERT_EQ(result.error, "");
  // The capture asked the portal for a non-interactive shot.
  EXPECT_FALSE(portal->interactive);
  // Once read, the saved file is deleted.
  EXPECT_FALSE(std::filesystem::exists(path.toStdString()));
  const RasterImage& captured = result.pixels;
  EXPECT_EQ(captured.width, 6);
  EXPECT_EQ(captured.height, 4);
  EXPECT_EQ(captured.at(0, 0), 0xFF336699u);
  EXPECT_EQ(captured.at(5, 3), 0xFFFFFFFFu);
}

TEST_F(PortalCapture, ExplainsEveryAnswerThatHoldsNoPicture) {
  struct Case {
    Answer answer;
    std::chrono::milliseconds bound;
    const char* error;
    CaptureFailure failure;
  };
  const Case cases[] = {
      {Answer::CancelOrFail, std::chrono::seconds(5),
       "the screenshot portal cancelled the screenshot or could not take it; check that the "
       "desktop's portal back end runs (on KDE a missing ~/Pictures folder is one known cause)",
       CaptureFailure::CancelledOrFailed},
      {Answer::Refuse, std::chrono::seconds(5),
       "the desktop refused to let Torvane take screenshots", CaptureFailure::Refused},
      {Answer::PictureWithoutUri, std::chrono::seconds(5),
       "the screenshot portal answered without a picture", CaptureFailure::Other},
      {Answer::Silent, std::chrono::milliseconds(300),
       "the screenshot portal gave no picture within 300 ms", CaptureFailure::NoAnswer},
  };
  for (const Case& c : cases) {
    const auto portal = servePortal(c.answer);
    // The silent case uses a 300 ms bound, and that bound appears in its error text.
    const CaptureResult result = captureWithPortal(c.bound);
    EXPECT_FALSE(result.hasPicture()) << c.error;
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.failure, c.failure) << c.error;
    // Frees the service name before the next case registers it again.
    TearDown();
  }
}

// The session bus connection is made once per process, so this check runs in a fresh one.
TEST(PortalCaptureWithoutBus, ExplainsThatThereIsNoSessionBus) {
  // The threadsafe style re-runs the test binary for the child, so the child makes its first bus
  // connection from the bad address.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child prints the error and exits 0 only when there is no picture; stderr must then be
  // exactly "no session bus".
  EXPECT_EXIT(
      {
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/torvane-bus", 1);
        application();
        const CaptureResult result = captureWithPortal(std::chrono::seconds(5));
        std::fprintf(stderr, "%s\n", result.error.c_str());
        std::_Exit(result.hasPicture() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "^no session bus\n$");
}

}  // namespace
}  // namespace torvane
