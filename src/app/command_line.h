#pragma once

#include <string>

namespace torvane {

// What the command line asks for. Without arguments the program runs; the other answers are
// given before any display is opened.
enum class CommandLineRequest { Run, Help, Version, Misuse };

CommandLineRequest readCommandLine(int argc, const char* const* argv);

// Prints the answer to a request other than Run and returns the exit code: 0 for help and
// version, 2 for a misuse (usage on stderr). The help and usage texts come translated from the
// program's library at `libraryPath`, which holds the translations; the toolkit it loads opens
// no display for this.
int answerCommandLine(CommandLineRequest request, int argc, const char* const* argv,
                      const std::string& libraryPath);

}  // namespace torvane
