#include "windows/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "sound/sdl_sound.h"
#include "system/background_work.h"

namespace torvane {

// Background work finishes and stdio is flushed first because _Exit runs no destructors or atexit
// handlers.
void endProgram(int exitCode) {
  waitForBackgroundWork();
  shutdownSound();
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace torvane
