#pragma once

#include <cstddef>
#include <list>
#include <optional>

#include "core/bytes.h"
#include "sound/sample_conversion.h"

namespace torvane {

// The sounds most recently converted to the mixer's format, each with the WAV file and loop flag
// it was converted from: resampling a 20 KB shot takes over a millisecond, while the Ak47 plays it
// every 70 ms. Not synchronised: its owner's lock guards it.
class ConvertedSounds {
 public:
  // The conversion of `wav` made earlier, made the most recent; nullopt when there is none. The
  // samples themselves are null where the device could not play the sound.
  std::optional<MixerSamples> find(ByteView wav, bool loop);
  // Keeps a conversion as the most recent, forgetting the least recent beyond the capacity.
  void add(ByteView wav, bool loop, MixerSamples samples);
  void clear() { sounds_.clear(); }

 private:
  struct Sound {
    Bytes wav;
    bool loop = false;
    MixerSamples samples;
  };
  // More than the program's sounds, so each is resampled only once per run.
  static constexpr std::size_t kCapacity = 8;

  std::list<Sound> sounds_;  // most recently played first
};

}  // namespace torvane
