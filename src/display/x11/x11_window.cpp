/*
 * Reaches past the toolkit to the X server for things it does not offer: an empty title, stacking
 * above another window's frame, the frame's place on screen, staying off the taskbar and pager,
 * the frame extents before mapping, direct pixel output, and waiting for the server. Each public
 * function asks the toolkit for its X11 interface and works on the toolkit's own xcb connection.
 * When there is no such interface it does nothing, or falls back to the toolkit's own answer.
 * Names become atoms through a blocking round trip on every call. Only requestFrameExtents opens a
 * second connection, to await the window manager's answer.
 */
#include <poll.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "display/display.h"
#include "display/x11/server_units.h"
#include "display/x11/window_pixels.h"
#include "display/x11/xcb_connection.h"

namespace torvane {

namespace {

// Interns with only_if_exists 0, so the server creates the atom when it is new; a failed reply
// gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return value;
}

// The total time requestFrameExtents waits for the manager's answer, shared by every wait in its
// loop; past it the default extents are returned.
constexpr auto kFrameAnswerTimeout = std::chrono::seconds(2);

bool rootSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted) {
  // Asks for at most 4096 atoms of the root's supported list (the length counts 32-bit units);
  // anything past that is not searched.
  const xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  bool found = false;
  if (reply && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  free(reply);
  return found;
}

bool readFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                      FrameExtents& extents) {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 4);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  // The value length is in bytes, so exactly four 32-bit values are wanted, in the order left,
  // right, top, bottom; a shorter or missing property leaves `extents` untouched and gives false.
  const bool found = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4 * 4;
  if (found) {
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    extents = {static_cast<int>(values[0]), static_cast<int>(values[1]),
               static_cast<int>(values[2]), static_cast<int>(values[3])};
  }
  free(reply);
  return found;
}

// Waits for the window's `property` to change, or until the deadline.
bool waitForPropertyChange(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                           std::chrono::steady_clock::time_point deadline) {
  while (true) {
    // Events xcb has already queued are drained first, because poll only wakes on new bytes from
    // the socket and would sleep past an answer that arrived with earlier traffic.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      // The high bit marks an event sent by another client, so it is masked off and the type
      // compares the same either way.
      const bool wanted = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                          change->window == window && change->atom == property;
      free(event);
      if (wanted) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Past the deadline or on a broken connection the wait ends with false; notifies for any other
    // window or property are discarded and the wait goes on.
    if (left.count() <= 0 || xcb_connection_has_error(connection)) return false;
    pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
    // Sleeps at most the time left; an early wake, an interrupt or unrelated events just go round
    // the loop, which checks the deadline again.
    poll(&readable, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

void showEmptyTitle(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
  // Both the UTF-8 name that EWMH managers read and the older Latin-1 WM_NAME are set to zero
  // length, so a manager reading either one shows no text.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"), utf8,
                      8, 0, "");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, "");
  xcb_flush(connection);
}

namespace {

// The window's ancestor that is a child of the root: the frame the window manager drew around it,
// or the window itself when nothing frames it.
std::optional<xcb_window_t> frameWindow(xcb_connection_t* connection, xcb_window_t window) {
  while (true) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    // A failed query, such as for a window that no longer exists, ends the climb with nothing; the
    // callers then do nothing or fall back.
    if (!tree) return std::nullopt;
    // A parent of none also counts as the top, so the climb stops at a window without a parent.
    const bool atRoot = tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE;
    const xcb_window_t parent = tree->parent;
    free(tree);
    if (atRoot) return window;
    window = parent;
  }
}

}  // namespace

void stackAbove(QWidget* window, QWidget* sibling) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  xcb_connection_t* connection = x11->connection();
  const auto top = frameWindow(connection, static_cast<xcb_window_t>(sibling->winId()));
  if (!top) return;
  // The window goes directly above the sibling's top-level ancestor, because among the root's
  // children it is the manager's frame that stands, not the sibling itself.
  const std::uint32_t values[] = {*top, XCB_STACK_MODE_ABOVE};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                       XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  xcb_flush(connection);
}

QRect frameOnScreen(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return window->frameGeometry();
  xcb_connection_t* connection = x11->connection();
  const auto top = frameWindow(connection, static_cast<xcb_window_t>(window->winId()));
  if (!top) return window->frameGeometry();
  // The frame is a child of the root, so its x and y are already root, that is screen,
  // coordinates.
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *top), nullptr);
  if (!geometry) return window->frameGeometry();
  const int border = geometry->border_width;
  // X geometry leaves out the border, which lies on every side: an 800×600 frame with a 1-pixel
  // border covers 802×602.
  const QRect frame(geometry->x, geometry->y, geometry->width + 2 * border,
                    geometry->height + 2 * border);
  free(geometry);
  return logicalArea(frame);
}

void keepOffTaskbar(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t states[] = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  // Appended, so states already in the property stay; these two ask the manager to leave the
  // window out of the taskbar and the pager.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()),
                      atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
  xcb_flush(connection);
}

// Every early return hands back a default-constructed FrameExtents, and so does a missing or late
// answer.
FrameExtents requestFrameExtents(QWidget* window) {
  FrameExtents extents;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return extents;
  xcb_connection_t* connection = x11->connection();
  const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  // Only managers that list the request answer it; for any other the wait would always run to the
  // timeout.
  if (!rootSupports(connection, root, request)) return extents;

  // The toolkit reads the events of its own connection on a thread of its own, so the answer is
  // awaited on a connection of ours that watches the window's properties from before the request.
  const XcbConnection watcher;
  // A display the second connection cannot reach also leaves the default.
  if (!watcher.screen) return extents;
  // The window must exist on the server before another connection can watch it.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Event masks are per client, so selecting PropertyChange on the watcher leaves the toolkit's
  // own selection on the window as it was.
  xcb_change_window_attributes(watcher.connection, id, XCB_CW_EVENT_MASK, &mask);
  // This round trip puts the selection in place before the request goes out; without it the
  // manager's answer could come before the watcher listens and go unseen until the deadline.
  free(xcb_get_input_focus_reply(watcher.connection, xcb_get_input_focus(watcher.connection),
                                 nullptr));

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  // Sent to the root with the substructure masks, as EWMH asks for client messages meant for the
  // manager.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);

  // The manager answers by setting _NET_FRAME_EXTENTS on the still unmapped window.
  const xcb_atom_t property = atom(connection, "_NET_FRAME_EXTENTS");
  const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerTimeout;
  // The property is read before any wait, because the manager may have set it already, and again
  // after each change, because a notify carries no value.
  while (!readFrameExtents(watcher.connection, id, property, extents)) {
    if (!waitForPropertyChange(watcher.connection, id, property, deadline)) return extents;
  }
  // Each side goes through logicalLength before it is returned; the watcher's connection closes on
  // return, which drops its event selection.
  return {logicalLength(extents.left), logicalLength(extents.right), logicalLength(extents.top),
          logicalLength(extents.bottom)};
}

std::unique_ptr<WindowPixels> directPixelsFor(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return nullptr;
  // Null off X11, and wherever forWindow turns the window down.
  return X11WindowPixels::forWindow(x11->connection(), static_cast<std::uint32_t>(window->winId()));
}

void waitForDisplayServer() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  xcb_connection_t* connection = x11->connection();
  // The GetInputFocus reply comes only after the server has handled every earlier request on this
  // connection, so waiting for it settles them all.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace torvane
