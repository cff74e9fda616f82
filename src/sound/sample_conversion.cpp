/*
 * Decodes a WAV file held in memory with SDL and turns it into one buffer of samples in the
 * mixer's format. The file is parsed and put in the order SDL's decoder wants. It is decoded into
 * a buffer SDL owns and frees on every return, and trimmed to whole frames. It is then copied
 * once, or three times for a looping sound, into a buffer big enough for SDL's in-place
 * conversion, converted, and cut down to one copy's worth. Any failure yields null.
 */
#include "sound/sample_conversion.h"

#include <climits>
#include <cstring>
#include <utility>

#include "formats/wav_file.h"

namespace torvane {
namespace {

// Sample bits over 8, times channels: 16-bit stereo gives 2 * 2 = 4 bytes.
std::size_t frameBytes(Uint16 format, int channels) {
  return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
}

}  // namespace

MixerSamples convertForMixer(const SdlLibrary& sdl, ByteView original, bool loop,
                             const MixerFormat& target) {
  const auto layout = parseWav(original);
  if (!layout) return {};
  // SDL's decoder wants the format chunk first.
  const Bytes wav = canonicalWav(original, *layout);
  // SDL_RWFromConstMem takes its size as an int.
  if (wav.size() > INT_MAX) return {};
  SDL_AudioSpec spec;
  Uint8* decoded = nullptr;
  Uint32 decodedBytes = 0;
  if (!sdl.SDL_LoadWAV_RW(sdl.SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1,
                          &spec, &decoded, &decodedBytes)) {
    return {};
  }
  const std::unique_ptr<Uint8, decltype(sdl.SDL_FreeWAV)> decodedOwner(decoded, sdl.SDL_FreeWAV);
  const std::size_t inFrame = frameBytes(spec.format, spec.channels);
  SDL_AudioCVT cvt;
  if (inFrame == 0 ||
      sdl.SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, target.format,
                            static_cast<Uint8>(target.channels), target.rate) < 0) {
    return {};
  }
  // For example, 1003 decoded bytes with 4-byte frames leave 1000.
  const std::size_t bytes = decodedBytes - decodedBytes % inFrame;
  // Without a conversion the output is the decoded data itself, so a single copy is enough.
  const std::size_t copies = loop && cvt.needed ? 3 : 1;
  // cvt.len is an int, and SDL may need up to len_mult times the input length in its buffer.
  if (bytes == 0 || bytes * copies * static_cast<std::size_t>(cvt.len_mult) > INT_MAX) return {};

  std::vector<Uint8> buffer(bytes * copies * static_cast<std::size_t>(cvt.len_mult));
  for (std::size_t i = 0; i < copies; ++i) std::memcpy(buffer.data() + i * bytes, decoded, bytes);
  std::size_t converted = bytes;
  if (cvt.needed) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes * copies);
    if (sdl.SDL_ConvertAudio(&cvt) != 0) return {};
    converted = static_cast<std::size_t>(cvt.len_cvt);
  }
  const std::size_t outFrame = frameBytes(target.format, target.channels);
  if (outFrame == 0) return {};
  // For example, 3 copies converting to 3000 bytes with 4-byte frames give a period of 1000.
  const std::size_t period = converted / copies / outFrame * outFrame;
  if (period == 0) return {};
  // With 3 copies this drops the first period so the middle copy starts the buffer; with one copy
  // nothing is erased.
  buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(copies / 2 * period));
  buffer.resize(period);
  buffer.shrink_to_fit();
  return std::make_shared<std::vector<Uint8>>(std::move(buffer));
}

}  // namespace torvane
