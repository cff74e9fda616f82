#pragma once

namespace torvane {
class StartHandOver;
}

// The program proper, in a library of its own that the launcher opens once it has begun the
// capture: loading the toolkit takes longer than taking the picture. The launcher keeps `start`
// alive until this returns; the library only calls it. Returns the exit code.
extern "C" __attribute__((visibility("default"))) int torvaneRunProgram(
    char** argv, torvane::StartHandOver* start);
