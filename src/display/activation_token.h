#pragma once

#include <string>

namespace torvane {

// The token with which the program already running in this session may activate its window, for
// a later start to hand on: in a Wayland session the one this start's launcher gave it
// (XDG_ACTIVATION_TOKEN), else one the compositor makes now (xdg-activation), which compositors
// that prevent focus stealing may honour less. Empty on X11, where none is needed, and where the
// compositor makes none.
std::string activationTokenToHandOn(bool wayland);

}  // namespace torvane
