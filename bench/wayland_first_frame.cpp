/*
 * Reads a Wayland protocol log line by line and finds when the first frame showing an output-sized
 * buffer in the placed full-screen window was presented. parse splits each line into a Message.
 * FirstFullFrame::feed records, from requests and events, buffer sizes, xdg surface ownership,
 * sized configure serials, sub-surface parents and pending frame callbacks. A qualifying commit
 * turns its frame callback into an awaited one, and the done event for it makes feed return true
 * with presentedAt set. Lines must be fed in log order, since later messages look up what earlier
 * ones recorded.
 */
#include "wayland_first_frame.h"

#include <sys/time.h>

#include <charconv>
#include <vector>

namespace torvane {
namespace {

// One logged message: "[stamp]  -> interface@id.message(arguments)" for a request, the same
// without the arrow for an event.
struct Message {
  bool request = false;
  std::string_view interface;
  std::uint32_t id = 0;
  std::string_view name;
  // Numbers and object ids in order; anything else (strings, fds, nil) counts as 0.
  std::vector<long long> arguments;
};

// Reads the digits after the last '@', so "wl_buffer@12" gives 12 and "7" gives 7; text from_chars
// cannot read, such as a string or "nil", leaves 0.
long long number(std::string_view text) {
  if (const auto at = text.rfind('@'); at != std::string_view::npos) text.remove_prefix(at + 1);
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<Message> parse(std::string_view line) {
  const auto stampEnd = line.find("] ");
  // A line must open with the bracketed stamp closed by "] "; any other output in the log is not a
  // message.
  if (line.empty() || line[0] != '[' || stampEnd == std::string_view::npos) return std::nullopt;
  line.remove_prefix(stampEnd + 2);
  while (line.starts_with(' ')) line.remove_prefix(1);
  Message message;
  if (line.starts_with("-> ")) {
    message.request = true;
    line.remove_prefix(3);
  }
  const auto at = line.find('@');
  const auto dot = line.find('.', at);
  const auto open = line.find('(', dot);
  // The closing parenthesis is searched from the end, so a ')' inside a string argument does not
  // end the list early.
  const auto close = line.rfind(')');
  if (at == std::string_view::npos || dot == std::string_view::npos ||
      open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return std::nullopt;
  }
  message.interface = line.substr(0, at);
  message.id = static_cast<std::uint32_t>(number(line.substr(at + 1, dot - at - 1)));
  message.name = line.substr(dot + 1, open - dot - 1);
  std::string_view arguments = line.substr(open + 1, close - open - 1);
  // Splitting on ", " turns "(3, 1920, nil)" into 3, 1920, 0.
  while (!arguments.empty()) {
    const auto comma = arguments.find(", ");
    message.arguments.push_back(number(arguments.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    arguments.remove_prefix(comma + 2);
  }
  return message;
}

long long argument(const Message& message, std::size_t index) {
  return index < message.arguments.size() ? message.arguments[index] : 0;
}

std::uint32_t object(const Message& message, std::size_t index) {
  return static_cast<std::uint32_t>(argument(message, index));
}

}  // namespace

// Cut to 32 bits, in the same unit as lineStamp's result.
std::uint32_t wallClockStampMicroseconds() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                    static_cast<std::uint64_t>(now.tv_usec));
}

// "[ 1234.567] ..." gives 1234 * 1000 + 567 = 1234567; exactly three digits must stand between the
// first dot and the ']'.
std::optional<std::uint32_t> lineStamp(std::string_view line) {
  const auto dot = line.find('.');
  if (line.size() < 2 || line[0] != '[' || dot == std::string_view::npos || line.size() < dot + 5 ||
      line[dot + 4] != ']') {
    return std::nullopt;
  }
  std::string_view milliseconds = line.substr(1, dot - 1);
  while (milliseconds.starts_with(' ')) milliseconds.remove_prefix(1);
  std::uint32_t whole = 0;
  std::uint32_t fraction = 0;
  const auto [wholeEnd, wholeError] =
      std::from_chars(milliseconds.data(), milliseconds.data() + milliseconds.size(), whole);
  const auto [fractionEnd, fractionError] =
      std::from_chars(line.data() + dot + 1, line.data() + dot + 4, fraction);
  if (wholeError != std::errc{} || fractionError != std::errc{} ||
      wholeEnd != milliseconds.data() + milliseconds.size() ||
      fractionEnd != line.data() + dot + 4) {
    return std::nullopt;
  }
  return whole * 1000u + fraction;
}

bool FirstFullFrame::inPlacedFullScreenWindow(std::uint32_t surface) const {
  // A sub-surface chain ends at its top-level; a bound on the walk guards against a bad log.
  for (int depth = 0; depth < 16; ++depth) {
    // Only the full-screen toplevel counts, and only once it has acknowledged a configure that
    // carried a size.
    if (surface == fullScreenSurface_) return placed_.contains(surface);
    const auto parent = subsurfaceParent_.find(surface);
    if (parent == subsurfaceParent_.end()) return false;
    surface = parent->second;
  }
  return false;
}

bool FirstFullFrame::feed(std::string_view line) {
  const std::optional<Message> parsed = parse(line);
  if (!parsed) return false;
  const Message& m = *parsed;
  const auto is = [&m](std::string_view interface, std::string_view name) {
    return m.interface == interface && m.name == name;
  };
  if (!m.request) {
    // Only modes with flag bit 1, the current mode, add an output size.
    if (is("wl_output", "mode") && (argument(m, 0) & 1) != 0) {
      outputSizes_.insert({static_cast<int>(argument(m, 1)), static_cast<int>(argument(m, 2))});
    } else if (is("xdg_toplevel", "configure") && argument(m, 0) > 0 && argument(m, 1) > 0) {
      sizedConfigureComing_.insert(toplevelXdgSurface_[m.id]);
    } else if (is("xdg_surface", "configure") && sizedConfigureComing_.erase(m.id) != 0) {
      sizedSerials_[m.id].insert(object(m, 0));
    } else if (is("wl_callback", "done") && awaitedCallbacks_.contains(m.id)) {
      // A done event whose stamp cannot be read records 0.
      presentedAt = lineStamp(line).value_or(0);
      return true;
    }
    return false;
  }
  // Width and height are arguments 2 and 3 of create_buffer and 1 and 2 of create_immed.
  if (is("wl_shm_pool", "create_buffer")) {
    bufferSizes_[object(m, 0)] = {static_cast<int>(argument(m, 2)),
                                  static_cast<int>(argument(m, 3))};
  } else if (is("zwp_linux_buffer_params_v1", "create_immed")) {
    bufferSizes_[object(m, 0)] = {static_cast<int>(argument(m, 1)),
                                  static_cast<int>(argument(m, 2))};
  } else if (is("xdg_wm_base", "get_xdg_surface")) {
    // Maps the new xdg_surface to the wl_surface it wraps, so later toplevel and acknowledgement
    // requests reach that surface.
    xdgSurfaceOwner_[object(m, 0)] = object(m, 1);
  } else if (is("xdg_surface", "get_toplevel")) {
    toplevelOwner_[object(m, 0)] = xdgSurfaceOwner_[m.id];
    toplevelXdgSurface_[object(m, 0)] = m.id;
  } else if (is("xdg_surface", "ack_configure") && sizedSerials_[m.id].contains(object(m, 0))) {
    placed_.insert(xdgSurfaceOwner_[m.id]);
  } else if (is("xdg_toplevel", "set_fullscreen")) {
    fullScreenSurface_ = toplevelOwner_[m.id];
  } else if (is("wl_subcompositor", "get_subsurface")) {
    // Maps the sub-surface's wl_surface to its parent, the links inPlacedFullScreenWindow walks
    // up.
    subsurfaceParent_[object(m, 1)] = object(m, 2);
  } else if (is("wl_surface", "frame")) {
    frameCallback_[m.id] = object(m, 0);
  } else if (is("wl_surface", "attach")) {
    const auto size = bufferSizes_.find(object(m, 0));
    // An attach of an output-sized buffer marks the surface full; any other attach, including an
    // unknown buffer, clears the mark.
    if (size != bufferSizes_.end() && outputSizes_.contains(size->second)) {
      fullBuffer_.insert(m.id);
    } else {
      fullBuffer_.erase(m.id);
    }
  } else if (is("wl_surface", "commit")) {
    const auto callback = frameCallback_.find(m.id);
    // A commit with no requested frame callback is ignored.
    if (callback == frameCallback_.end()) return false;
    if (fullBuffer_.contains(m.id) && inPlacedFullScreenWindow(m.id)) {
      awaitedCallbacks_.insert(callback->second);
    }
    // Each callback is considered at one commit only, awaited or not; a later commit needs a new
    // frame request.
    frameCallback_.erase(callback);
  }
  return false;
}

}  // namespace torvane
