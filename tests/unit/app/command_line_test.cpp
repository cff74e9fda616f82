/*
 * Checks that readCommandLine asks to run only when there are no arguments and accepts exactly one
 * help or version flag, spelled as listed. Anything else is misuse: case variants, attached
 * values, a lone dash, an empty string, a file name, or a second argument.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvane {
namespace {

TEST(CommandLine, RunsOnlyWithoutArguments) {
  struct Case {
    std::vector<const char*> arguments;
    CommandLineRequest request;
  };
  const Case cases[] = {
      {{}, CommandLineRequest::Run},
      {{"--help"}, CommandLineRequest::Help},
      {{"-h"}, CommandLineRequest::Help},
      {{"--version"}, CommandLineRequest::Version},
      {{"--HELP"}, CommandLineRequest::Misuse},
      {{"--help=1"}, CommandLineRequest::Misuse},
      {{"-"}, CommandLineRequest::Misuse},
      {{""}, CommandLineRequest::Misuse},
      {{"picture.bmp"}, CommandLineRequest::Misuse},
      {{"--help", "--version"}, CommandLineRequest::Misuse},
      {{"--version", "x"}, CommandLineRequest::Misuse},
  };
  for (const Case& c : cases) {
    // argv[0] holds the program name, as on a real command line, so the arguments under test start
    // at index 1.
    std::vector<const char*> argv{"torvane"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(readCommandLine(static_cast<int>(argv.size()), argv.data()), c.request) << shown;
  }
}

}  // namespace
}  // namespace torvane
