#pragma once

namespace torvane {
class StartHandOver;
}

// The program proper, in a library of its own that the launcher opens once it has begun the
// capture: loading the toolkit takes longer than taking the picture. The launcher keeps `start`
// alive until this returns; the library only calls it. `instanceSocket` is the listening socket
// on which later starts on the same display ask this program to come forward, or -1. Returns the
// exit code.
extern "C" __attribute__((visibility("default"))) int torvaneRunProgram(
    char** argv, torvane::StartHandOver* start, int instanceSocket);

// The command line's texts, translated; the library holds the translations. UTF-8, valid until
// the next call.
inline constexpr int kCommandLineHelp = 0;
inline constexpr int kCommandLineMisuse = 1;
extern "C" __attribute__((visibility("default"))) const char* torvaneCommandLineText(
    int which, const char* argument);
