#pragma once

#include <string>

namespace torvane {

// The desktop's stored answer for applications outside a sandbox (app id "") to "may it take
// screenshots?", kept by the portal's permission store (table and id "screenshot"). GNOME asks
// once and keeps the answer: after a "no", every later screenshot request is refused at once.

// Whether the stored answer is "no".
bool screenshotRefusalStored();

// Deletes the stored answer, so that the desktop asks the user again at the next request; it
// never stores an answer itself. Empty on success, otherwise why not.
std::string forgetScreenshotAnswer();

}  // namespace torvane
