#include "kde/kde_program.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "e2e/palette_layout.h"

namespace torvane::e2e {

using namespace std::chrono_literals;
namespace layout = palette_layout;

namespace {

std::map<std::string, std::string> environmentFor(Capture capture) {
  std::map<std::string, std::string> environment{{"SDL_AUDIODRIVER", "dummy"}};
  if (capture == Capture::Portal) environment["TORVANE_WAYLAND_CAPTURE"] = "portal";
  return environment;
}

// Watches the folder where KDE's portal saves its pictures, from before the program starts.
class PortalFolderWatch {
 public:
  PortalFolderWatch() {
    fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const std::string folder = std::string(std::getenv("HOME")) + "/Pictures";
    if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_DELETE) < 0) {
      throw std::runtime_error("cannot watch " + folder);
    }
  }
  ~PortalFolderWatch() { close(fd_); }

  // Whether a picture was removed from the folder within `timeout`.
  bool pictureRemoved(std::chrono::milliseconds timeout) {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, static_cast<int>(timeout.count())) == 1;
  }

 private:
  int fd_ = -1;
};

}  // namespace

KdeProgram::KdeProgram(KdeSession& session, Point rest, Capture capture, const char* binary)
    : desktop_(session.showDesktop()),
      pointerAtStart_([&] {
        session.moveMouse(rest.first, rest.second);
        return session.pointerArea();
      }()),
      palette_{(session.width() - layout::kWidth) / 2, (session.height() - layout::kHeight) / 2,
               layout::kWidth, layout::kHeight} {
  std::optional<PortalFolderWatch> portalFolder;
  if (capture == Capture::Portal) portalFolder.emplace();
  process_.emplace(environmentFor(capture), binary);
  if (portalFolder && !portalFolder->pictureRemoved(15s)) {
    throw std::runtime_error("the program took no picture through the portal: " +
                             process_->standardError());
  }
  std::optional<int> ended;
  // The palette is the one thing the program adds to the picture beside a frozen pointer.
  const bool shown = waitUntil(
      [&] {
        const Pixels screen = session.grabScreen();
        const bool paletteShows = differingArea(screen, desktop_, {pointerAtStart_}).has_value();
        const bool elsewhereDesktop = !differingArea(screen, desktop_, {pointerAtStart_, palette_});
        if (!paletteShows) ended = process_->waitForExit(0ms);
        return ended || (paletteShows && elsewhereDesktop);
      },
      15s);
  if (!shown || ended) {
    throw std::runtime_error(
        (ended ? "ended with exit code " + std::to_string(*ended) : std::string("no palette")) +
        ": " + process_->standardError());
  }
}

}  // namespace torvane::e2e
