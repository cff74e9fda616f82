#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/command_line.h"
#include "app/program.h"
#include "capture/start_hand_over.h"
#include "display/activation_token.h"
#include "display/display_session.h"
#include "system/single_instance.h"

namespace {

// Beside this executable in the build tree; in ../lib/torvane once installed, from bin/ or from
// games/ where Debian keeps games.
std::string programLibraryPath() {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  for (const std::filesystem::path& candidate :
       {folder / "libtorvane_program.so", folder / "../lib/torvane/libtorvane_program.so"}) {
    if (access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  return folder / "libtorvane_program.so";
}

}  // namespace

// Takes the picture before anything else can change the screen, and shows it while the toolkit,
// most of the program's start, loads.
int main(int argc, char** argv) {
  using namespace torvane;
  const CommandLineRequest request = readCommandLine(argc, argv);
  if (request != CommandLineRequest::Run) {
    return answerCommandLine(request, argc, argv, programLibraryPath());
  }
  const DisplaySession session = chooseDisplaySession();
  if (!session.reachable) {
    std::fprintf(stderr,
                 "torvane: cannot open a display; start it from a Wayland or X11 desktop.\n");
    return 255;
  }
  // One program per display: a later start brings the running one forward instead of
  // photographing it.
  const InstanceClaim instance = claimDisplayInstance(
      session.wayland, [&] { return raiseRequest(activationTokenToHandOn(session.wayland)); });
  if (!instance.problem.empty()) std::fprintf(stderr, "torvane: %s\n", instance.problem.c_str());
  if (instance.role == InstanceRole::Later) return 0;
  StartHandOver start(captureSourceForSession(session.wayland));

  const std::string path = programLibraryPath();
  void* program = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  auto* run =
      program ? reinterpret_cast<decltype(&torvaneRunProgram)>(dlsym(program, "torvaneRunProgram"))
              : nullptr;
  if (!run) {
    std::fprintf(stderr, "torvane: cannot load %s: %s\n", path.c_str(), dlerror());
    return 255;
  }
  return run(argv, &start, instance.listeningSocket);
}
