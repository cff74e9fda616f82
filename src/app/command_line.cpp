/*
 * Decides from argv whether the program runs or answers help, version or misuse; only runs with no
 * arguments at all. The version is printed directly, while help and usage texts are fetched
 * translated from the program library through its exported torvaneCommandLineText function. Exit
 * codes are 0 for help and version, 2 for misuse and 255 when the library or its symbol cannot be
 * loaded.
 */
#include "app/command_line.h"

#include <dlfcn.h>

#include <cstdio>
#include <string_view>

#include "app/program.h"

namespace torvane {
namespace {

bool isOption(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "--version";
}

// The argument to name in the usage: the first the program does not know, else the one too many.
const char* misusedArgument(int argc, const char* const* argv) {
  // Example: "torvane --help --bogus" names "--bogus"; "torvane --help --version" has only known
  // options and names argv[2], the extra one.
  for (int i = 1; i < argc; ++i) {
    if (!isOption(argv[i])) return argv[i];
  }
  return argv[2];
}

}  // namespace

CommandLineRequest readCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return CommandLineRequest::Run;
  // Two or more arguments are misuse even when each is a known option.
  if (argc > 2) return CommandLineRequest::Misuse;
  const std::string_view argument = argv[1];
  if (argument == "--help" || argument == "-h") return CommandLineRequest::Help;
  if (argument == "--version") return CommandLineRequest::Version;
  return CommandLineRequest::Misuse;
}

int answerCommandLine(CommandLineRequest request, int argc, const char* const* argv,
                      const std::string& libraryPath) {
  // Version needs no translation, so the library is not loaded for it.
  if (request == CommandLineRequest::Version) {
    std::printf("torvane %s\n", TORVANE_VERSION);
    return 0;
  }
  // RTLD_LOCAL keeps the library's symbols out of the global namespace; only the one looked up by
  // name is used.
  void* program = dlopen(libraryPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
  auto* text = program ? reinterpret_cast<decltype(&torvaneCommandLineText)>(
                             dlsym(program, "torvaneCommandLineText"))
                       : nullptr;
  if (!text) {
    std::fprintf(stderr, "torvane: cannot load %s: %s\n", libraryPath.c_str(), dlerror());
    return 255;
  }
  if (request == CommandLineRequest::Help) {
    std::fputs(text(kCommandLineHelp, nullptr), stdout);
    return 0;
  }
  // Usage goes to stderr with exit code 2, unlike help, which goes to stdout.
  std::fputs(text(kCommandLineMisuse, misusedArgument(argc, argv)), stderr);
  return 2;
}

}  // namespace torvane
