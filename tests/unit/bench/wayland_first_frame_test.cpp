/*
 * Tests FirstFullFrame, which reads a libwayland debug log line by line and reports when the first
 * frame covering the whole output is presented. Also tests lineStamp, which parses a line's
 * bracketed timestamp. A trimmed sway start-up log drives the cases. A full-size buffer committed
 * before the sized configure must not count, a palette-sized buffer must not count on either
 * surface, and a full-size buffer on the sub-surface does count. feed returns true on the
 * completing line, and presentedAt then holds that line's stamp.
 */
#include "wayland_first_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace torvane {
namespace {

// The line that completes the reading, or nothing.
std::optional<std::size_t> completingLine(const std::vector<std::string_view>& log,
                                          FirstFullFrame& frame) {
  // Lines are fed in order and the loop stops at the first one feed accepts, so later lines never
  // reach the reader.
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (frame.feed(log[i])) return i;
  }
  return std::nullopt;
}

// Torvane's start on sway at 1920 x 1080, cut down: the capture connection's own buffer, the
// full-screen window's frame before sway placed it (answered at once, not shown), the sized
// configure, a sync callback that reuses a frame callback's number, and the frame sway shows.
const std::vector<std::string_view> kStartOnSway = {
    "[1549487.300] wl_output@6.mode(1, 1920, 1080, 60000)",
    "[1549487.375]  -> wl_shm_pool@7.create_buffer(new id wl_buffer@8, 0, 1920, 1080, 7680, 1)",
    "[1549554.540] wl_output@17.mode(1, 1920, 1080, 60000)",
    "[1549761.031]  -> wl_subcompositor@6.get_subsurface(new id wl_subsurface@26, wl_surface@3, "
    "wl_surface@9)",
    "[1549940.108]  -> xdg_wm_base@29.get_xdg_surface(new id xdg_surface@32, wl_surface@9)",
    "[1549940.114]  -> xdg_surface@32.get_toplevel(new id xdg_toplevel@33)",
    "[1549940.118]  -> xdg_toplevel@33.set_fullscreen(wl_output@17)",
    "[1549940.155]  -> wl_surface@9.commit()",
    "[1549941.420] xdg_toplevel@33.configure(0, 0, array[0])",
    "[1549941.425] xdg_surface@32.configure(5)",
    "[1549941.440]  -> xdg_surface@32.ack_configure(5)",
    "[1549941.612]  -> wl_shm_pool@34.create_buffer(new id wl_buffer@25, 0, 1920, 1080, 7680, 0)",
    "[1549984.446]  -> wl_surface@9.frame(new id wl_callback@24)",
    "[1549984.487]  -> wl_surface@9.attach(wl_buffer@25, 0, 0)",
    "[1549984.497]  -> wl_surface@9.commit()",
    "[1549986.265] wl_callback@24.done(3931965)",
    "[1549986.345] xdg_toplevel@33.configure(1920, 1080, array[24])",
    "[1549986.351] xdg_surface@32.configure(7)",
    "[1549986.376]  -> wl_display@1.sync(new id wl_callback@24)",
    "[1549986.395]  -> xdg_surface@32.ack_configure(7)",
    "[1549986.539] wl_callback@24.done(9)",
    "[1549986.740]  -> wl_shm_pool@24.create_buffer(new id wl_buffer@20, 0, 1920, 1080, 7680, 0)",
    "[1550034.946]  -> wl_surface@9.frame(new id wl_callback@23)",
    "[1550034.984]  -> wl_surface@9.attach(wl_buffer@20, 0, 0)",
    "[1550034.994]  -> wl_surface@9.commit()",
    "[1550044.499] wl_callback@23.done(3932019)",
};

TEST(FirstFullFrame, IsTheFrameAfterTheSizedConfigureNotTheFirstAnswered) {
  FirstFullFrame frame;
  // Only the last line may complete the reading. The earlier done(3931965) answers a full-size
  // frame committed while the toplevel had only the 0 x 0 configure. The done(9) answers a sync
  // that reuses wl_callback@24, the number of an earlier frame callback.
  EXPECT_EQ(completingLine(kStartOnSway, frame), kStartOnSway.size() - 1);
  // The stamp [1550044.499] reads as 1550044 ms and 499 µs: 1550044 × 1000 + 499 = 1550044499 µs.
  EXPECT_EQ(frame.presentedAt, 1550044499u);
}

TEST(FirstFullFrame, IgnoresFramesThatDoNotCoverTheOutput) {
  // A buffer the size of the palette, on a sub-surface of the full-screen window and on the
  // window itself.
  for (std::string_view surface : {"wl_surface@3", "wl_surface@9"}) {
    // Dropping the last four lines keeps the full-size create of wl_buffer@20. The create below
    // makes that id again at 342 x 103, so a buffer must be sized by its latest creation.
    std::vector<std::string_view> log(kStartOnSway.begin(), kStartOnSway.end() - 4);
    const std::string create =
        "[1549986.740]  -> wl_shm_pool@24.create_buffer(new id wl_buffer@20, 0, 342, 103, 1368, 0)";
    const std::string frameLine =
        "[1550034.946]  -> " + std::string(surface) + ".frame(new id wl_callback@23)";
    const std::string attach =
        "[1550034.984]  -> " + std::string(surface) + ".attach(wl_buffer@20, 0, 0)";
    const std::string commit = "[1550034.994]  -> " + std::string(surface) + ".commit()";
    // The same done line ends the log, so this run differs from the passing one only in the
    // buffer's size and surface.
    log.insert(log.end(), {create, frameLine, attach, commit, kStartOnSway.back()});
    FirstFullFrame frame;
    EXPECT_EQ(completingLine(log, frame), std::nullopt) << surface;
  }
}

TEST(FirstFullFrame, CountsAFullSizeSubsurfaceOfThePlacedWindow) {
  // get_subsurface made wl_surface@3 a child of wl_surface@9, the full-screen toplevel, so a 1920
  // x 1080 buffer committed on wl_surface@3 counts.
  std::vector<std::string_view> log(kStartOnSway.begin(), kStartOnSway.end() - 4);
  log.insert(log.end(), {"[1549986.740]  -> wl_shm_pool@24.create_buffer(new id wl_buffer@20, 0, "
                         "1920, 1080, 7680, 0)",
                         "[1550034.946]  -> wl_surface@3.frame(new id wl_callback@23)",
                         "[1550034.984]  -> wl_surface@3.attach(wl_buffer@20, 0, 0)",
                         "[1550034.994]  -> wl_surface@3.commit()", kStartOnSway.back()});
  FirstFullFrame frame;
  EXPECT_EQ(completingLine(log, frame), log.size() - 1);
}

TEST(LineStamp, ReadsMicrosecondsAndRejectsOtherLines) {
  struct Case {
    std::string_view line;
    std::optional<std::uint32_t> stamp;
  };
  // Leading spaces inside the brackets are accepted, but exactly three fractional digits are
  // required. 4294967.295 gives 4294967295, the largest uint32_t value.
  for (const Case& c : std::vector<Case>{
           {"[1549984.497]  -> wl_surface@9.commit()", 1549984497u},
           {"[   1234.005] wl_callback@3.done(4)", 1234005u},
           {"[4294967.295] wl_callback@3.done(4)", 4294967295u},
           {"[1549984.49]  -> wl_surface@9.commit()", std::nullopt},
           {"[15x9984.497] wl_callback@3.done(4)", std::nullopt},
           {"qt.qpa.wayland: Wayland does not support QWindow::requestActivate()", std::nullopt},
           {"", std::nullopt},
       }) {
    EXPECT_EQ(lineStamp(c.line), c.stamp) << c.line;
  }
}

}  // namespace
}  // namespace torvane
