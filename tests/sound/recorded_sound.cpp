#include "sound/recorded_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "sound/sink_recorder.h"

namespace torvane::sound {

namespace {

// Far above the recorder's silence (exact zeros) and below the start of every sound.
constexpr double kLoud = 300;
// Silence shorter than this inside a loud passage is the sound itself, not a dropout.
constexpr std::size_t kDropoutSamples = 32;

std::size_t firstLoudIn(const std::vector<double>& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) >= kLoud) return i;
  }
  return samples.size();
}

double correlationAt(const std::vector<std::int16_t>& recording, std::size_t at,
                     const std::vector<double>& reference, std::size_t length) {
  double product = 0;
  double recorded = 0;
  double expected = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const double r = recording[at + i];
    product += r * reference[i];
    recorded += r * r;
    expected += reference[i] * reference[i];
  }
  return recorded > 0 && expected > 0 ? product / std::sqrt(recorded * expected) : 0;
}

}  // namespace

std::vector<double> referenceSamples(ByteView wav) {
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
  SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero");
  SDL_AudioSpec spec;
  Uint8* decoded = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec,
                      &decoded, &bytes)) {
    throw std::runtime_error(SDL_GetError());
  }
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, kRate);
  std::vector<Uint8> buffer(static_cast<std::size_t>(bytes) * std::max(cvt.len_mult, 1));
  std::copy(decoded, decoded + bytes, buffer.begin());
  SDL_FreeWAV(decoded);
  std::size_t converted = bytes;
  if (cvt.needed) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    SDL_ConvertAudio(&cvt);
    converted = static_cast<std::size_t>(cvt.len_cvt);
  }
  std::vector<double> samples(converted / 2);
  const auto* s16 = reinterpret_cast<const std::int16_t*>(buffer.data());
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = s16[i];
  return samples;
}

std::optional<std::size_t> firstLoud(const std::vector<std::int16_t>& recording, std::size_t from) {
  for (std::size_t i = from; i < recording.size(); ++i) {
    if (std::abs(recording[i]) >= kLoud) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> lastLoud(const std::vector<std::int16_t>& recording) {
  for (std::size_t i = recording.size(); i-- > 0;) {
    if (std::abs(recording[i]) >= kLoud) return i;
  }
  return std::nullopt;
}

std::optional<Match> findSound(const std::vector<std::int16_t>& recording, std::size_t from,
                               const std::vector<double>& reference, std::size_t length) {
  if (length == 0 || length > reference.size()) length = reference.size();
  const std::optional<std::size_t> loud = firstLoud(recording, from);
  const std::size_t lead = firstLoudIn(reference);
  if (!loud || *loud < lead) return std::nullopt;
  // The threshold may fall elsewhere in the recording than in the file: a sample or two either
  // side, or a whole swell later where a sound starts hovering about it (the stamp does, at
  // 300-333 for its first 30 samples, so a recording a few percent quieter crosses it only at
  // the next swell). Take the best fit within 1024 samples (23 ms) either way, over the sound's
  // start, before any dropout shifts the rest.
  constexpr std::size_t kSearch = 1024;
  const std::size_t fitted = std::min<std::size_t>(length, kRate / 10);
  Match match;
  match.correlation = -2;
  for (std::size_t at = *loud - lead - std::min(*loud - lead, kSearch);
       at <= *loud - lead + kSearch; ++at) {
    if (at + length > recording.size()) return std::nullopt;
    const double c = correlationAt(recording, at, reference, fitted);
    if (c > match.correlation) {
      match.correlation = c;
      match.onset = at;
    }
  }
  // A dropout is exact silence where the file is loud. A server that stalls plays the rest of the
  // sound later by the dropout's length; one that skips plays it on time. The recording is compared
  // without the dropouts, both ways, and the closer way counts.
  const auto compare = [&](bool delayed) {
    Match m = match;
    m.dropouts = 0;
    double product = 0;
    double recorded = 0;
    double expected = 0;
    std::size_t i = match.onset;
    for (std::size_t j = 0; j < length && i < recording.size();) {
      std::size_t silent = 0;
      while (i + silent < recording.size() && recording[i + silent] == 0) ++silent;
      if (silent >= kDropoutSamples) {
        double loudest = 0;
        for (std::size_t k = j; k < std::min(j + silent, length); ++k) {
          loudest = std::max(loudest, std::abs(reference[k]));
        }
        if (loudest >= kLoud) {
          ++m.dropouts;
          i += silent;
          if (!delayed) j += silent;
          continue;
        }
      }
      for (const std::size_t end = std::min(j + std::max<std::size_t>(silent, 1), length); j < end;
           ++i, ++j) {
        if (i >= recording.size()) break;
        product += recording[i] * reference[j];
        recorded += double(recording[i]) * recording[i];
        expected += reference[j] * reference[j];
      }
    }
    m.rmsRatio = std::sqrt(recorded / expected);
    m.correlation = product / std::sqrt(recorded * expected);
    return m;
  };
  const Match stalled = compare(true);
  const Match skipped = compare(false);
  return stalled.correlation >= skipped.correlation ? stalled : skipped;
}

}  // namespace torvane::sound
