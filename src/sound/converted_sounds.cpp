/*
 * Keeps converted sounds in most-recently-used order, keyed by their WAV bytes and loop flag. find
 * moves a hit to the front, and add inserts at the front and trims the back.
 */
#include "sound/converted_sounds.h"

#include <algorithm>
#include <utility>

namespace torvane {

std::optional<MixerSamples> ConvertedSounds::find(ByteView wav, bool loop) {
  const auto hit = std::find_if(sounds_.begin(), sounds_.end(), [&](const Sound& sound) {
    return sound.loop == loop && std::ranges::equal(sound.wav, wav);
  });
  if (hit == sounds_.end()) return std::nullopt;
  // splice relinks the node without copying it, so the hit becomes front().
  sounds_.splice(sounds_.begin(), sounds_, hit);
  return sounds_.front().samples;
}

void ConvertedSounds::add(ByteView wav, bool loop, MixerSamples samples) {
  sounds_.push_front(Sound{Bytes(wav.begin(), wav.end()), loop, std::move(samples)});
  // Each add grows the list by one, so dropping the back entry keeps the list at kCapacity at
  // most.
  if (sounds_.size() > kCapacity) sounds_.pop_back();
}

}  // namespace torvane
