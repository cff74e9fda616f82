/*
 * Captures the first announced Wayland output through wlr-screencopy into shared memory.
 * captureWithScreencopy connects and collects the globals with a sync round trip. It then asks for
 * a frame of the output and waits for the buffer offers. From the chosen offer it makes a
 * memfd-backed wl_shm buffer, asks for the copy, and waits for ready or failed. Finally it hands
 * the mapped bytes and the output's transform to pixelsFromShmFrame. Every wait goes through
 * dispatchUntil against one deadline; the listeners only write into the Session, whose destructor
 * releases everything.
 */
#include "capture/wayland/screencopy_capture.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "capture/wayland/shm_frame.h"
#include "display/wayland/ignored_event.h"
#include "display/wayland/output_description.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace torvane {

namespace {

using Clock = std::chrono::steady_clock;

// The largest width or height accepted. onBuffer clamps to one past it, so that prepareBuffer can
// still see and reject larger values without overflowing int.
constexpr std::uint32_t kMaxSide = 32768;

// Everything one capture holds, released in reverse order whatever way the capture ends.
struct Session {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  wl_output* output = nullptr;
  zwlr_screencopy_manager_v1* manager = nullptr;
  // The bound version, at most 3. It decides whether buffer_done ends the list of offers.
  std::uint32_t managerVersion = 0;
  zwlr_screencopy_frame_v1* frame = nullptr;
  wl_shm_pool* pool = nullptr;
  wl_buffer* buffer = nullptr;
  int memoryFd = -1;
  // MAP_FAILED and -1 mark memory that was never made, so the destructor only releases what
  // exists.
  void* memory = MAP_FAILED;
  std::size_t memorySize = 0;

  // These flags are set only by the frame listeners and read by the conditions passed to
  // dispatchUntil.
  bool bufferOffered = false;
  bool buffersDone = false;
  bool ready = false;
  bool failed = false;
  // The output's transform arrives with its geometry, before any frame event: the bind that
  // produces it is sent before the capture request.
  OutputDescription outputDescription;
  ShmFrame shape;

  // Objects are released in reverse order of creation: the buffer before its pool, the mapping
  // before its descriptor, and each protocol object before the display connection it belongs to.
  ~Session() {
    if (buffer) wl_buffer_destroy(buffer);
    if (pool) wl_shm_pool_destroy(pool);
    if (memory != MAP_FAILED) munmap(memory, memorySize);
    if (memoryFd >= 0) close(memoryFd);
    if (frame) zwlr_screencopy_frame_v1_destroy(frame);
    if (manager) zwlr_screencopy_manager_v1_destroy(manager);
    if (output) wl_output_destroy(output);
    if (shm) wl_shm_destroy(shm);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
  }
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  auto* s = static_cast<Session*>(data);
  const std::string_view kind = interface;
  // Wayland has no primary output. Qt takes the first wl_output announced as its primary screen,
  // so the first one in registry order is the one the program covers.
  if (kind == wl_output_interface.name && !s->output) {
    s->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    wl_output_add_listener(s->output, &kOutputDescriptionListener, &s->outputDescription);
  } else if (kind == wl_shm_interface.name && !s->shm) {
    s->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (kind == zwlr_screencopy_manager_v1_interface.name && !s->manager) {
    // Binding at no more than 3 keeps the compositor from sending events newer than the ones
    // kFrameListener lists.
    s->managerVersion = std::min<std::uint32_t>(version, 3);
    s->manager = static_cast<zwlr_screencopy_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, s->managerVersion));
  }
}

const wl_registry_listener kRegistryListener{.global = onGlobal, .global_remove = kIgnoredEvent};

void onBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
              std::uint32_t height, std::uint32_t stride) {
  auto* s = static_cast<Session*>(data);
  // Several offers may come (one per buffer kind); a readable shm format wins.
  if (s->bufferOffered && isSupportedShmFormat(s->shape.format)) return;
  s->bufferOffered = true;
  s->shape.format = format;
  // Values are clamped to one past kMaxSide, so that huge sizes fit int and prepareBuffer still
  // rejects them.
  s->shape.width = static_cast<int>(std::min(width, kMaxSide + 1));
  s->shape.height = static_cast<int>(std::min(height, kMaxSide + 1));
  s->shape.stride = stride;
}

void onFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
  static_cast<Session*>(data)->shape.yInverted = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}

void onReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
  static_cast<Session*>(data)->ready = true;
}

void onFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<Session*>(data)->failed = true; }

void onBufferDone(void* data, zwlr_screencopy_frame_v1*) {
  static_cast<Session*>(data)->buffersDone = true;
}

const zwlr_screencopy_frame_v1_listener kFrameListener{
    .buffer = onBuffer,
    .flags = onFlags,
    .ready = onReady,
    .failed = onFailed,
    .damage = kIgnoredEvent,
    .linux_dmabuf = kIgnoredEvent,
    .buffer_done = onBufferDone,
};

// data points at the caller's flag, which must outlive the callback's dispatch.
void onSyncDone(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }

const wl_callback_listener kSyncListener{.done = onSyncDone};

enum class Wait { Reached, TimedOut, ConnectionLost };

// Dispatches the connection's events until `reached()` holds or the deadline passes.
template <typename Condition>
Wait dispatchUntil(wl_display* display, Clock::time_point deadline, Condition reached) {
  while (true) {
    // Events already queued are handled first, so a condition they satisfy ends the wait without
    // polling.
    if (wl_display_dispatch_pending(display) < 0) return Wait::ConnectionLost;
    if (reached()) return Wait::Reached;
    // prepare_read fails while events are queued; dispatching them keeps any event from being left
    // unhandled during the poll.
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) return Wait::ConnectionLost;
    }
    // The flush sends the pending requests. EAGAIN only means the socket buffer is full, and the
    // next round flushes again.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      return Wait::ConnectionLost;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      wl_display_cancel_read(display);
      return Wait::TimedOut;
    }
    pollfd fd = {wl_display_get_fd(display), POLLIN, 0};
    // Each poll is capped at one second; the loop then recomputes the time left against the
    // deadline.
    const int polled = poll(&fd, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (polled > 0) {
      if (wl_display_read_events(display) < 0) return Wait::ConnectionLost;
    } else {
      // After a timeout or an interrupted poll, the read is cancelled and the loop goes round
      // again, where the deadline check ends the wait.
      wl_display_cancel_read(display);
      if (polled < 0 && errno != EINTR) return Wait::ConnectionLost;
    }
  }
}

std::string waitError(Wait wait, const char* what, std::chrono::milliseconds bound) {
  if (wait == Wait::TimedOut)
    return notWithin(std::string("the compositor gave no ") + what, bound);
  return "the connection to the Wayland compositor was lost";
}

std::string prepareBuffer(Session& s) {
  const ShmFrame& shape = s.shape;
  // The stride must hold at least four bytes per pixel: a width of 1920 needs at least 7680 bytes.
  if (shape.width <= 0 || shape.height <= 0 || shape.width > static_cast<int>(kMaxSide) ||
      shape.height > static_cast<int>(kMaxSide) ||
      shape.stride < static_cast<std::size_t>(shape.width) * 4 || shape.stride > kMaxSide * 8) {
    return "the compositor offered an impossible frame size";
  }
  s.memorySize = shape.stride * static_cast<std::size_t>(shape.height);
  // The anonymous file gives the compositor a descriptor to write the frame into.
  s.memoryFd = memfd_create("torvane-screencopy", MFD_CLOEXEC);
  if (s.memoryFd < 0 || ftruncate(s.memoryFd, static_cast<off_t>(s.memorySize)) != 0) {
    return std::string("cannot make shared memory for the frame: ") + std::strerror(errno);
  }
  // Mapped at once: far cheaper than a fault for each page when the picture is read.
  s.memory =
      mmap(nullptr, s.memorySize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, s.memoryFd, 0);
  if (s.memory == MAP_FAILED) {
    return std::string("cannot map shared memory for the frame: ") + std::strerror(errno);
  }
  s.pool = wl_shm_create_pool(s.shm, s.memoryFd, static_cast<std::int32_t>(s.memorySize));
  s.buffer = wl_shm_pool_create_buffer(s.pool, 0, shape.width, shape.height,
                                       static_cast<std::int32_t>(shape.stride), shape.format);
  return {};
}

}  // namespace

CaptureResult captureWithScreencopy(std::chrono::milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  Session s;
  // nullptr makes libwayland take the display from the environment; WAYLAND_DISPLAY is read only
  // to word the error.
  s.display = wl_display_connect(nullptr);
  if (!s.display) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return {std::string("cannot connect to the Wayland display ") +
            (name && *name ? name : "(WAYLAND_DISPLAY is not set)")};
  }

  s.registry = wl_display_get_registry(s.display);
  wl_registry_add_listener(s.registry, &kRegistryListener, &s);
  bool synced = false;
  // The sync's done event comes after the server has handled the earlier registry request, so
  // every global is announced by then.
  wl_callback* sync = wl_display_sync(s.display);
  wl_callback_add_listener(sync, &kSyncListener, &synced);
  const Wait globals = dispatchUntil(s.display, deadline, [&] { return synced; });
  wl_callback_destroy(sync);
  if (globals != Wait::Reached) return {waitError(globals, "list of its globals", bound)};
  if (!s.manager) return {"the compositor does not offer screencopy", true};
  if (!s.output) return {"the compositor has no output"};
  if (!s.shm) return {"the compositor offers no shared memory buffers", true};

  // The 0 asks for the output without the pointer.
  s.frame = zwlr_screencopy_manager_v1_capture_output(s.manager, 0, s.output);
  zwlr_screencopy_frame_v1_add_listener(s.frame, &kFrameListener, &s);
  // Before version 3 the single shm offer is all that comes; from 3 on, buffer_done ends the list.
  const Wait offered = dispatchUntil(s.display, deadline, [&] {
    // A failed frame also ends the wait, so that a refusal is reported at once instead of running
    // out the deadline.
    return s.failed || (s.bufferOffered && (s.managerVersion < 3 || s.buffersDone));
  });
  if (offered != Wait::Reached) return {waitError(offered, "frame description", bound)};
  if (s.failed) return {"the compositor refused to copy the output"};
  // Nothing this side can read: the portal may still work.
  if (!s.bufferOffered) return {"the compositor offers the output in no shared memory", true};
  if (!isSupportedShmFormat(s.shape.format)) {
    return {"the compositor offered an unsupported pixel format " + std::to_string(s.shape.format),
            true};
  }
  if (std::string error = prepareBuffer(s); !error.empty()) return {error};
  // The copy request is sent only once the buffer matches the chosen offer.
  zwlr_screencopy_frame_v1_copy(s.frame, s.buffer);
  const Wait copied = dispatchUntil(s.display, deadline, [&] { return s.ready || s.failed; });
  if (copied != Wait::Reached) return {waitError(copied, "picture", bound)};
  if (s.failed) return {"the compositor failed to copy the output"};

  // The transform comes from the output listener; pixelsFromShmFrame receives it with the bytes.
  s.shape.transform = static_cast<std::uint32_t>(s.outputDescription.transform);
  s.shape.data = static_cast<const std::uint8_t*>(s.memory);
  s.shape.size = s.memorySize;
  // shape.data points into the mapping, which Session's destructor unmaps once this function
  // returns.
  return pixelsFromShmFrame(s.shape);
}

}  // namespace torvane
