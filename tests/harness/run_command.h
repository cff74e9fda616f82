#pragma once

#include <string>
#include <vector>

namespace torvane::e2e {

// Runs `argv` and returns what it wrote on its standard output; throws if it fails.
std::string runCommand(const std::vector<std::string>& argv);

}  // namespace torvane::e2e
