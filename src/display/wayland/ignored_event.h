#pragma once

namespace torvane {

// Stands for a Wayland event handler the program has no use for, whatever the event's arguments:
// libwayland calls every handler of a listener, so none may be left empty.
inline constexpr auto kIgnoredEvent = [](auto...) {};

}  // namespace torvane
