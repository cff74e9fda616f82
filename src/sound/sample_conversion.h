#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "core/bytes.h"
#include "sound/sdl_library.h"

namespace torvane {

// The format the mixer plays, as SDL_mixer reports it once the device is open.
struct MixerFormat {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
};

// Samples in the mixer's format. Never written after conversion, so playbacks share them: a
// playback's reference keeps them alive whatever happens to the caller's bytes or to the cache.
using MixerSamples = std::shared_ptr<std::vector<Uint8>>;

// Decodes a WAV file held in memory with SDL's decoder (PCM 8 or 16 bit, Microsoft ADPCM among
// others) and converts it to `target`; needs no open device. A looping sound is resampled between
// two copies of itself and cut from the middle, so that the resampler sees the sound's start after
// its end and the loop point stays seamless. A trailing partial frame is dropped. Null when the
// bytes are no WAV file SDL decodes, when SDL cannot convert between the two formats, when the
// work would pass 2 GiB, or when not one whole frame results.
MixerSamples convertForMixer(const SdlLibrary& sdl, ByteView wav, bool loop,
                             const MixerFormat& target);

}  // namespace torvane
