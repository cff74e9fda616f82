#pragma once

#include "core/bytes.h"

namespace torvane {

// What the tools ask of the sound: WAV files held in memory, played without waiting. The program
// plays them through the sound server; the tests record what was asked.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Makes a sound ready so that its first play is as quick as the later ones.
  virtual void prepare(ByteView wav, bool loop) = 0;
  // Starts an independent playback; a looping one plays until stop. False only for bytes that
  // are no playable WAV file.
  virtual bool play(ByteView wav, bool loop) = 0;
  // Silences every playback at once.
  virtual void stop() = 0;
};

}  // namespace torvane
