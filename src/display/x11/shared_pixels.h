#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace torvane {

// Memory that the X server reads pixels from itself (MIT-SHM, attached by file descriptor): a
// large area goes out as one short request and one copy inside the server, not as megabytes
// through the connection. Only for a local server that offers MIT-SHM 1.2.
class SharedPixels {
 public:
  // Room for `pixels` 32-bit pixels; nothing where the server or the memory cannot give it.
  static std::unique_ptr<SharedPixels> create(xcb_connection_t* connection, std::size_t pixels);
  ~SharedPixels();
  SharedPixels(const SharedPixels&) = delete;
  SharedPixels& operator=(const SharedPixels&) = delete;

  std::size_t size() const { return pixels_; }
  // The memory to fill, once the server has read what was sent from it before.
  std::uint32_t* data();
  // Draws the first `width` x `height` pixels, rows one after the other, into `drawable` with
  // their top-left corner at (x, y).
  void put(std::uint32_t drawable, std::uint32_t context, int width, int height, int x, int y);

 private:
  SharedPixels(xcb_connection_t* connection, std::uint32_t segment, std::uint32_t* memory,
               std::size_t pixels);

  xcb_connection_t* connection_;
  std::uint32_t segment_;
  std::uint32_t* memory_;
  std::size_t pixels_;
  // A request sent after the last put: its reply means the server has read the memory.
  std::optional<unsigned int> readCookie_;
};

}  // namespace torvane
