#pragma once

namespace torvane {

// Closes the sound layer and ends the process at once with `exitCode`; open windows vanish with
// it, and each window's own resources go with the process.
[[noreturn]] void endProgram(int exitCode);

}  // namespace torvane
