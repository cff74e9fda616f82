#pragma once

#include <string>

namespace torvane {

// The desktop's stored answer for applications outside a sandbox (app id "") to "may it take
// screenshots?", kept by the portal's permission store (table and id "screenshot"). GNOME asks
// once and keeps the user's answer: after a "no", every later screenshot request is refused at
// once. A question left unanswered stores nothing.
enum class StoredScreenshotAnswer {
  Yes,
  No,
  None,     // nothing stored: the desktop asks at the next request
  Unknown,  // no permission store answered
};

StoredScreenshotAnswer storedScreenshotAnswer();

// Deletes the stored answer, so that the desktop asks the user again at the next request; it
// never stores an answer itself. Empty on success, otherwise why not.
std::string forgetScreenshotAnswer();

}  // namespace torvane
