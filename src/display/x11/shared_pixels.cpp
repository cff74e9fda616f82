/*
 * Shares pixel memory with the X server through MIT-SHM. create makes a memfd, maps it and hands
 * its descriptor to the server as a segment. put sends a put-image request and then a
 * get-input-focus request. data waits for that request's reply before giving the memory out again,
 * so the caller never writes while the server may still read. The destructor waits the same way
 * before it detaches and unmaps.
 */
#include "display/x11/shared_pixels.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace torvane {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

std::unique_ptr<SharedPixels> SharedPixels::create(xcb_connection_t* connection,
                                                   std::size_t pixels) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
  // A size of zero is refused, since mmap rejects a mapping of zero length.
  if (!extension || !extension->present || pixels == 0) return nullptr;
  const ReplyPtr<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr),
      &std::free);
  // Attaching by file descriptor came with 1.2.
  if (!version || (version->major_version == 1 && version->minor_version < 2)) return nullptr;

  // Four bytes a pixel: 1920 x 1080 pixels need 8294400 bytes.
  const std::size_t bytes = pixels * sizeof(std::uint32_t);
  const int fd = memfd_create("torvane-pixels", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  const xcb_shm_seg_t segment = xcb_generate_id(connection);
  // The connection takes the descriptor and closes it once sent.
  xcb_generic_error_t* error =
      xcb_request_check(connection, xcb_shm_attach_fd_checked(connection, segment, fd, 1));
  if (error) {
    std::free(error);
    // The descriptor already belongs to the connection, so only the mapping is undone here.
    munmap(memory, bytes);
    return nullptr;
  }
  return std::unique_ptr<SharedPixels>(
      new SharedPixels(connection, segment, static_cast<std::uint32_t*>(memory), pixels));
}

SharedPixels::SharedPixels(xcb_connection_t* connection, std::uint32_t segment,
                           std::uint32_t* memory, std::size_t pixels)
    : connection_(connection), segment_(segment), memory_(memory), pixels_(pixels) {}

SharedPixels::~SharedPixels() {
  // Waits until the server has read the last put, before the segment goes away.
  data();
  xcb_shm_detach(connection_, segment_);
  xcb_flush(connection_);
  munmap(memory_, pixels_ * sizeof(std::uint32_t));
}

std::uint32_t* SharedPixels::data() {
  if (readCookie_) {
    std::free(xcb_get_input_focus_reply(connection_, {*readCookie_}, nullptr));
    readCookie_.reset();
  }
  return memory_;
}

void SharedPixels::put(std::uint32_t drawable, std::uint32_t context, int width, int height, int x,
                       int y) {
  // The sizes and position are cut to the request's 16-bit fields. The image starts at offset 0
  // and is w pixels wide, so its rows lie back to back in the memory.
  const auto w = static_cast<std::uint16_t>(width);
  const auto h = static_cast<std::uint16_t>(height);
  xcb_shm_put_image(connection_, drawable, context, w, h, 0, 0, w, h, static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
  // The server handles requests in order: once this one is answered, the put has been read.
  readCookie_ = xcb_get_input_focus(connection_).sequence;
  xcb_flush(connection_);
}

}  // namespace torvane
