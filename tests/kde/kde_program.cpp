/*
 * Starts torvane, with the environment for the chosen capture, over the desktop the session shows,
 * after recording where the resting pointer is drawn. The constructor returns only once the screen
 * shows the palette and otherwise the desktop; if the program ends or 15 s pass first, it throws
 * with the program's standard error.
 */
#include "kde/kde_program.h"

#include <stdexcept>

#include "harness/palette_layout.h"

namespace torvane::e2e {

using namespace std::chrono_literals;
namespace layout = palette_layout;

namespace {

std::map<std::string, std::string> environmentFor(Capture capture) {
  std::map<std::string, std::string> environment{{"SDL_AUDIODRIVER", "dummy"}};
  if (capture == Capture::Portal) environment["TORVANE_WAYLAND_CAPTURE"] = "portal";
  return environment;
}

}  // namespace

KdeProgram::KdeProgram(KdeSession& session, Point rest, Capture capture, const char* binary)
    : desktop_(session.showDesktop()),
      pointerAtStart_([&] {
        session.moveMouse(rest.first, rest.second);
        return session.pointerArea();
      }()),
      palette_{(session.width() - layout::kWidth) / 2, (session.height() - layout::kHeight) / 2,
               layout::kWidth, layout::kHeight} {
  process_.emplace(environmentFor(capture), binary);
  std::optional<int> ended;
  // The palette is the one thing the program adds to the picture beside a frozen pointer.
  const bool shown = waitUntil(
      [&] {
        const Pixels screen = session.grabScreen();
        // Any difference outside the pointer counts as the palette showing.
        const bool paletteShows = differingArea(screen, desktop_, {pointerAtStart_}).has_value();
        const bool elsewhereDesktop = !differingArea(screen, desktop_, {pointerAtStart_, palette_});
        // Exit is checked only while no palette shows, so an ended program stops the wait early.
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
