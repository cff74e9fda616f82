#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/bytes.h"

namespace torvane::sound {

// A WAV file as the recorder hears it: decoded and resampled to mono 44.1 kHz by SDL, the decoder
// the program uses, with every sample of a partial last compressed block.
std::vector<double> referenceSamples(ByteView wav);

// A sound found in a recording.
struct Match {
  std::size_t onset = 0;  // index in the recording of the sound's first sample
  int dropouts = 0;       // runs of silence inside the recording where the sound is loud
  // Of the recording with its dropouts cut out, against the sound: the RMS ratio and the
  // correlation.
  double rmsRatio = 0;
  double correlation = 0;
};

// Finds `reference` in `recording` from index `from`: the first loud sample, fitted to the
// reference's own first loud sample. `length` limits the comparison (0: the whole reference);
// a looping sound is given repeated as long as it was held.
std::optional<Match> findSound(const std::vector<std::int16_t>& recording, std::size_t from,
                               const std::vector<double>& reference, std::size_t length = 0);

// The first loud sample at or after `from`, or nothing.
std::optional<std::size_t> firstLoud(const std::vector<std::int16_t>& recording, std::size_t from);
// The last loud sample of the recording, or nothing.
std::optional<std::size_t> lastLoud(const std::vector<std::int16_t>& recording);

}  // namespace torvane::sound
