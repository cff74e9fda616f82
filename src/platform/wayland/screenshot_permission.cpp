/*
 * Reads and deletes the portal permission store's screenshot entry for applications outside a
 * sandbox, over the session bus. Each call blocks for at most kStoreBoundMs.
 */
#include "platform/wayland/screenshot_permission.h"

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
  return QDBusConnection::sessionBus().call(call, QDBus::Block, kStoreBoundMs);
}

}  // namespace

bool screenshotRefusalStored() {
  using Permissions = QMap<QString, QStringList>;
  // Without this registration, qdbus_cast cannot unpack the store's map of application id to
  // answers.
  qDBusRegisterMetaType<Permissions>();
  const QDBusMessage reply = callStore(QStringLiteral("Lookup"), {kTable, kId});
  // An error reply, a timeout or an empty reply all count as no stored refusal.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  const auto permissions = qdbus_cast<Permissions>(reply.arguments().first());
  // A missing entry for host applications gives an empty list, so it also counts as no refusal.
  return permissions.value(kHostApplications).contains(QStringLiteral("no"));
}

std::string forgetScreenshotAnswer() {
  const QDBusMessage reply =
      callStore(QStringLiteral("DeletePermission"), {kTable, kId, kHostApplications});
  // Any reply other than a method return is turned into its error text, so the empty string means
  // success.
  if (reply.type() == QDBusMessage::ReplyMessage) return {};
  return reply.errorMessage().toStdString();
}

}  // namespace torvane
