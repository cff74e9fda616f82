#include "capture/wayland/gnome_overview.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

namespace torvane {

namespace {

// A shell that answers answers within a frame; this bounds one question to a shell that hangs.
constexpr int kAnswerBoundMs = 200;
// The overview's state is asked again at about the rate the shell draws frames.
constexpr std::chrono::milliseconds kAskEvery{16};

bool overviewShown(QDBusConnection& bus) {
  QDBusMessage get = QDBusMessage::createMethodCall(
      QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.gnome.Shell") << QStringLiteral("OverviewActive");
  // Outside GNOME the bus must not try to start a shell.
  get.setAutoStartService(false);
  const QDBusMessage reply = bus.call(get, QDBus::Block, kAnswerBoundMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return qdbus_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}

}  // namespace

void waitForGnomeOverviewToClose(std::chrono::milliseconds bound) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  const auto until = std::chrono::steady_clock::now() + bound;
  while (overviewShown(bus) && std::chrono::steady_clock::now() < until) {
    // A local loop rather than a sleep: a window of the program's that is already shown (the
    // capture failure box asking again) keeps answering meanwhile.
    QEventLoop pause;
    QTimer::singleShot(kAskEvery, &pause, &QEventLoop::quit);
    pause.exec();
  }
}

}  // namespace torvane
