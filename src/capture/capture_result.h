#pragma once

#include <chrono>
#include <string>

#include "formats/raster_image.h"

namespace torvane {

// What a capture without a picture means for the user, where the program can advise them.
enum class CaptureFailure {
  Other,              // the reason in words is all there is
  Refused,            // the desktop refused to give a picture (the screenshot portal's answer 2)
  CancelledOrFailed,  // the portal's back end cancelled or could not take it (answer 1)
  NoAnswer,           // the portal gave no answer within the bound, or the desktop's question
                      // went unanswered
  KWinWithoutOpenGL,  // KWin composites without OpenGL, and then nothing on KDE gives a picture
};

// A picture of the screen as opaque pixels, or why there is none.
struct CaptureResult {
  std::string error;  // empty on success
  // The display offers no such way of capturing at all, so another way may still work.
  bool unsupported = false;
  RasterImage pixels{};
  CaptureFailure failure = CaptureFailure::Other;

  bool hasPicture() const { return !pixels.pixels.empty(); }
};

// "SENTENCE within 5 s": the reason a capture gives when its bound ran out.
std::string notWithin(const std::string& sentence, std::chrono::milliseconds bound);

}  // namespace torvane
