#pragma once

#include <cstdint>
#include <string>

namespace torvane::e2e {

// The X keysym of a key name such as "Return"; throws for a name no keysym has.
std::uint32_t keysymNamed(const std::string& name);

// The Linux input code of the key that types the keysym `name` on a US keyboard, as input
// devices send it; throws where no key does.
std::uint32_t linuxKeyCode(const std::string& name);

}  // namespace torvane::e2e
