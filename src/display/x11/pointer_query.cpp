/*
 * Asks the X server once where the pointer is and gives it in three forms: logical units, server
 * pixels from the primary output's top-left corner, and the child window under it.
 */
#include "display/x11/pointer_query.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "display/x11/server_units.h"

namespace torvane {

std::optional<PointerOnScreen> queryPointer() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return std::nullopt;
  // An xcb reply is released with std::free; a failed request gives a null reply, and then no
  // result.
  std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr),
      &std::free);
  if (!reply) return std::nullopt;
  const QPoint server(reply->root_x, reply->root_y);
  const QPoint logical = logicalPoint(server);
  const Rect primary = primaryServerArea();
  // The child window counts only when the pointer is on this root's screen; otherwise 0 is given.
  return PointerOnScreen{{logical.x(), logical.y()},
                         {server.x() - primary.x, server.y() - primary.y},
                         reply->same_screen ? reply->child : 0u};
}

}  // namespace torvane
