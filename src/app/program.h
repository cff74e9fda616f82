#pragma once

#include "platform/early_capture.h"

// The program proper, in a library of its own that the launcher opens once it has begun the
// capture: loading the toolkit takes longer than taking the picture. Returns the exit code.
extern "C" __attribute__((visibility("default"))) int torvaneRunProgram(
    char** argv, torvane::EarlyCapture* capture);

// The command line's texts, translated; the library holds the translations. UTF-8, valid until
// the next call.
inline constexpr int kCommandLineHelp = 0;
inline constexpr int kCommandLineMisuse = 1;
extern "C" __attribute__((visibility("default"))) const char* torvaneCommandLineText(
    int which, const char* argument);
