/*
 * Under a compositing manager, waits until the root window has gone `quiet` without drawing, or
 * until `bound` has passed. compositorRuns looks for an owner of the _NET_WM_CM_Sn selection. A
 * DAMAGE object on the root then reports drawing as events. Each event moves lastDrawn forward and
 * is subtracted, so that the next drawing reports again. Returns the time spent, or zero when it
 * did not wait.
 */
#include "capture/x11/compositor_settle.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "display/x11/xcb_connection.h"

namespace torvane {

namespace {

using Clock = std::chrono::steady_clock;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

bool compositorRuns(const XcbConnection& display) {
  xcb_connection_t* connection = display.connection;
  // One selection per screen, e.g. _NET_WM_CM_S0 on screen 0.
  const std::string name = "_NET_WM_CM_S" + std::to_string(display.screenNumber);
  // only_if_exists is 1, so the atom is not created; NONE means no manager ever claimed it.
  const ReplyPtr<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str()),
          nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                    nullptr),
      &std::free);
  return owner && owner->owner != XCB_NONE;
}

}  // namespace

std::chrono::milliseconds waitForCompositorToSettle(const XcbConnection& display,
                                                    SettleTimes times) {
  const Clock::time_point start = Clock::now();
  xcb_connection_t* connection = display.connection;
  // An empty duration is zero: nothing was waited for.
  if (!display.screen || !compositorRuns(display)) return {};
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_damage_id);
  if (!extension || !extension->present) return {};
  // The version must be asked before any other request of the extension.
  std::free(xcb_damage_query_version_reply(
      connection,
      xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
      nullptr));
  // Whatever the compositor draws lands on the root: one event each time the root's damage goes
  // from empty to not, emptied again after each.
  const xcb_damage_damage_t damage = xcb_generate_id(connection);
  xcb_damage_create(connection, damage, display.screen->root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  xcb_flush(connection);

  Clock::time_point lastDrawn = start;
  const int damageNotify = extension->first_event + XCB_DAMAGE_NOTIFY;
  for (;;) {
    const Clock::time_point now = Clock::now();
    // The earlier of quiet after the last drawing and bound after the start. Example: quiet 150,
    // bound 1500, drawing at 1400 ms gives an end at 1500.
    const Clock::time_point until = std::min(lastDrawn + times.quiet, start + times.bound);
    if (now >= until) break;
    pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
    // Rounded up, so that 0.4 ms left polls for 1 ms instead of 0 and does not spin.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    // A failed poll, such as one interrupted by a signal, goes round again and checks the deadline
    // anew.
    if (poll(&readable, 1, static_cast<int>(left.count())) < 0) continue;
    bool drawn = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      // The top bit marks events sent by another client; it is masked off so that those still
      // match.
      if ((event->response_type & 0x7F) == damageNotify) drawn = true;
      std::free(event);
    }
    // A broken connection ends the wait instead of polling a dead descriptor until the bound.
    if (xcb_connection_has_error(connection)) break;
    if (drawn) {
      lastDrawn = Clock::now();
      // Empties the damage, so that the next drawing raises a new event.
      xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
      xcb_flush(connection);
    }
  }
  xcb_damage_destroy(connection, damage);
  xcb_flush(connection);
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

}  // namespace torvane
