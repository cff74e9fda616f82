#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/display.h"
#include "display/x11/shared_pixels.h"
#include "formats/raster_image.h"

struct xcb_connection_t;

namespace torvane {

// Sends pixels straight from client memory into one X window, in core PutImage requests or, for a
// large area, through shared memory, with no toolkit buffer in between. The toolkit's buffer is a
// second full-screen copy whose fresh pages cost more to touch than the picture costs to send.
class X11WindowPixels : public WindowPixels {
 public:
  // Nothing where the window's depth is not 24 bits kept in 32-bit words of 0x00RRGGBB (then the
  // toolkit paints). The connection must outlive the result.
  static std::unique_ptr<X11WindowPixels> forWindow(xcb_connection_t* connection,
                                                    std::uint32_t window);
  ~X11WindowPixels() override;
  X11WindowPixels(const X11WindowPixels&) = delete;
  X11WindowPixels& operator=(const X11WindowPixels&) = delete;

  // The server would drop pixels sent while the window cannot be seen, and tells the window to
  // paint once it shows.
  bool put(const RasterImage& image, Rect area) override;

 private:
  // A large area through memory the server reads itself; false where the server offers none.
  bool putShared(const RasterImage& image, const Rect& area);

  X11WindowPixels(xcb_connection_t* connection, std::uint32_t window, std::uint32_t context,
                  std::size_t maxRequestBytes);

  xcb_connection_t* connection_;
  std::uint32_t window_;
  std::uint32_t context_;
  std::size_t maxRequestBytes_;
  bool viewable_ = false;
  // Rows of a narrow area gathered for one request; reused so its pages stay warm.
  std::vector<std::uint32_t> rows_;
  // Two bands of memory the server reads from, filled in turn; made at the first large area.
  std::array<std::unique_ptr<SharedPixels>, 2> bands_;
  bool bandsTried_ = false;
};

}  // namespace torvane
