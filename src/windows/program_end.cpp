#include "windows/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "sound/sdl_sound.h"

namespace torvane {

void endProgram(int exitCode) {
  shutdownSound();
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace torvane
