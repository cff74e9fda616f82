#pragma once

#include <string>

#include "capture/capture_result.h"

namespace torvane {

// What the user chose in the box: to end the program, or to have it capture the screen again.
enum class AfterCaptureFailure { Quit, CaptureAgain };

// Tells the user in a box why the screen cannot be captured and what to check. Where the
// desktop's refusal is an answer it stored (GNOME asks once and keeps the answer), the box offers
// to ask again: choosing that deletes the stored answer, so that the next capture shows the
// desktop's own question, and the user decides there. Where the desktop's question went
// unanswered in time, it offers to try again. `reason` is the capture's own words.
AfterCaptureFailure explainCaptureFailure(const std::string& reason, CaptureFailure failure);

}  // namespace torvane
