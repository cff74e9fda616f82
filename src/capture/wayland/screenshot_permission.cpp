/*
 * Reads and deletes the screenshot entry of the desktop portal's permission store over the session
 * bus. Both public functions go through callStore, which waits on the calling thread for at most
 * kStoreBoundMs. storedScreenshotAnswer turns the reply of Lookup into an answer, and
 * forgetScreenshotAnswer turns the reply of DeletePermission into an error text.
 */
#include "capture/wayland/screenshot_permission.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMap>
#include <QStringList>

namespace torvane {

namespace {

const QString kTable = QStringLiteral("screenshot");
const QString kId = QStringLiteral("screenshot");
// Applications outside a sandbox share this one entry.
const QString kHostApplications = QString();
// The store is started on demand by the bus.
constexpr int kStoreBoundMs = 5000;

QDBusMessage callStore(const QString& method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
      QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
      QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), method);
  call.setArguments(arguments);
  // Blocks the calling thread until the reply, an error or the bound; a timeout comes back as an
  // error message, not as a reply.
  return QDBusConnection::sessionBus().call(call, QDBus::Block, kStoreBoundMs);
}

}  // namespace

StoredScreenshotAnswer storedScreenshotAnswer() {
  using Permissions = QMap<QString, QStringList>;
  // Registered before qdbus_cast below, so that the permissions map in the reply can be read.
  qDBusRegisterMetaType<Permissions>();
  const QDBusMessage reply = callStore(QStringLiteral("Lookup"), {kTable, kId});
  if (reply.type() != QDBusMessage::ReplyMessage) {
    // The store's answer while no application has an entry in the table.
    const bool nothingStored =
        reply.errorName() == QStringLiteral("org.freedesktop.portal.Error.NotFound");
    return nothingStored ? StoredScreenshotAnswer::None : StoredScreenshotAnswer::Unknown;
  }
  // The first argument of a Lookup reply is the map from app id to that application's permissions.
  if (reply.arguments().isEmpty()) return StoredScreenshotAnswer::Unknown;
  const QStringList answer =
      qdbus_cast<Permissions>(reply.arguments().first()).value(kHostApplications);
  // "no" is checked first, so an entry that holds both counts as a refusal.
  if (answer.contains(QStringLiteral("no"))) return StoredScreenshotAnswer::No;
  if (answer.contains(QStringLiteral("yes"))) return StoredScreenshotAnswer::Yes;
  // An entry for other applications but none holding yes or no for this one counts as nothing
  // stored.
  return StoredScreenshotAnswer::None;
}

std::string forgetScreenshotAnswer() {
  const QDBusMessage reply =
      callStore(QStringLiteral("DeletePermission"), {kTable, kId, kHostApplications});
  if (reply.type() == QDBusMessage::ReplyMessage) return {};
  return reply.errorMessage().toStdString();
}

}  // namespace torvane
