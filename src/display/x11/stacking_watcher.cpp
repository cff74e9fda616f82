/*
 * Watches root-window property changes through the toolkit's native event filter. The constructor
 * interns the stacking-list and frame-extents atoms, adds property changes to the root's event
 * mask and installs the filter. The filter calls the shared callback at once for the stacking list
 * and queues the call for frame extents. It never consumes an event.
 */
#include "display/x11/stacking_watcher.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/display.h"

namespace torvane {

StackingWatcher::StackingWatcher(std::function<void()> changed)
    : changed_(std::make_shared<std::function<void()>>(std::move(changed))) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  xcb_connection_t* connection = x11->connection();
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto intern = [connection](const char* name) -> std::uint32_t {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(strlen(name)), name),
            nullptr),
        &std::free);
    return atom ? atom->atom : std::uint32_t{XCB_ATOM_NONE};
  };
  stackingList_ = intern("_NET_CLIENT_LIST_STACKING");
  frameExtents_ = intern("_NET_FRAME_EXTENTS");
  // A failed intern leaves XCB_ATOM_NONE. Without the stacking-list atom the filter is never
  // installed, so frame changes go unwatched as well.
  if (stackingList_ == XCB_ATOM_NONE) return;

  // Root property changes reach this client only if it asks for them; keep what the toolkit
  // already asked for.
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root_),
                                      nullptr),
      &std::free);
  if (!attributes) return;
  // Changing the attribute replaces the whole event mask, so the mask the toolkit already set is
  // ORed in to keep its events.
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

StackingWatcher::~StackingWatcher() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeNativeEventFilter(this);
  }
}

bool StackingWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // Masking with 0x7F drops the bit that marks events sent by another client, so sent
  // notifications count too.
  if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
  // Stacking-list changes count only on the root. Frame-extents changes count on any window whose
  // events reach this client.
  if (property->window == root_ && property->atom == stackingList_) {
    (*changed_)();
  } else if (property->atom == frameExtents_ && frameExtents_ != XCB_ATOM_NONE) {
    // Called once the toolkit has seen the event too, so that it knows the new frame.
    QMetaObject::invokeMethod(
        qApp,
        [weak = std::weak_ptr(changed_)] {
          if (const auto changed = weak.lock()) (*changed)();
        },
        Qt::QueuedConnection);
  }
  // Returning false lets the toolkit handle every event too, which the queued frame call relies
  // on.
  return false;
}

std::unique_ptr<QAbstractNativeEventFilter> watchStacking(std::function<void()> changed) {
  // Returned as its base class, so the caller only holds it; destroying it removes the filter.
  return std::make_unique<StackingWatcher>(std::move(changed));
}

}  // namespace torvane
