// Reads a program's WAYLAND_DEBUG=client log, line by line, until the compositor reports the first
// frame of its full-screen window with a buffer as large as the output: the moment the user sees
// the whole window. Only a frame committed after the window acknowledged a configure with its
// size counts: sway reports frames of a window it has not yet placed, and shows it only then.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace torvane {

// libwayland stamps each line with the wall clock in microseconds, cut to 32 bits and printed as
// milliseconds: "[1549984.497]". Differences stay right across a wrap if they are taken modulo
// 2^32 (the stamp wraps every 71 minutes).
std::uint32_t wallClockStampMicroseconds();
std::optional<std::uint32_t> lineStamp(std::string_view line);

class FirstFullFrame {
 public:
  // Takes the next line of the log. True once the frame is presented; its stamp is then in
  // presentedAt. Lines from other connections of the same process may share object numbers;
  // they are told apart well enough by order, as each connection's objects live briefly.
  bool feed(std::string_view line);
  std::uint32_t presentedAt = 0;

 private:
  bool inPlacedFullScreenWindow(std::uint32_t surface) const;

  using Size = std::pair<int, int>;
  std::set<Size> outputSizes_;
  std::map<std::uint32_t, Size> bufferSizes_;
  std::map<std::uint32_t, std::uint32_t> xdgSurfaceOwner_;  // xdg_surface -> wl_surface
  std::map<std::uint32_t, std::uint32_t> toplevelOwner_;    // xdg_toplevel -> wl_surface
  std::map<std::uint32_t, std::uint32_t> toplevelXdgSurface_;
  std::set<std::uint32_t> sizedConfigureComing_;                   // xdg_surfaces
  std::map<std::uint32_t, std::set<std::uint32_t>> sizedSerials_;  // xdg_surface -> serials
  std::set<std::uint32_t> placed_;  // wl_surfaces that acknowledged a sized configure
  std::map<std::uint32_t, std::uint32_t> subsurfaceParent_;  // wl_surface -> its parent
  std::optional<std::uint32_t> fullScreenSurface_;
  std::map<std::uint32_t, std::uint32_t> frameCallback_;  // wl_surface -> callback asked for
  std::set<std::uint32_t> fullBuffer_;                    // surfaces holding a full-size buffer
  std::set<std::uint32_t> awaitedCallbacks_;
};

}  // namespace torvane
