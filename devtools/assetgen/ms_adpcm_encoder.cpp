/*
 * Encodes and decodes mono 16-bit audio as Microsoft ADPCM blocks and builds the matching format
 * chunk. Each block starts with a predictor index, an initial step size and two raw samples, then
 * holds one 4-bit code per remaining sample. For each block the encoder tries every predictor and
 * a ladder of initial steps, keeps the pair with the least squared error, then runs the same
 * encode pass again to collect the codes. Encoder and decoder share predict, reconstruct and
 * advance through decodeNibble, so the encoder tracks exactly the samples a decoder will rebuild.
 */
#include "ms_adpcm_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace torvane {
namespace {

struct CoefficientPair {
  int c1;
  int c2;
};

// Each pair weights the two previous samples in units of 1/256. A pair's index is the predictor
// byte written in every block header, and the format chunk lists the pairs in this order.
constexpr std::array<CoefficientPair, 7> kCoefficients{
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};
// Indexed by the 4-bit code. After each sample the step size is multiplied by entry/256, so small
// codes (0-3, 13-15) shrink it and large ones grow it.
constexpr std::array<int, 16> kAdaptation{230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kHeaderBytes = 7;
constexpr int kMinDelta = 16;
constexpr int kMaxDelta = 65535;
// The header holds the initial delta in 16 bits that some decoders read as signed.
constexpr int kMaxInitialDelta = 32767;

struct PredictorState {
  CoefficientPair coefficients;
  int delta;
  int sample1;  // the newer of the two previous samples
  int sample2;
};

// Two samples sit in the header and each remaining byte holds two, e.g. blockAlign 256 gives 249 *
// 2 + 2 = 500.
int samplesPerBlock(int blockAlign) { return (blockAlign - kHeaderBytes) * 2 + 2; }

int predict(const PredictorState& state) {
  // For example, sample1 1000 and sample2 800 with pair {512, -256} predict (512000 - 204800) /
  // 256 = 1200.
  return (state.sample1 * state.coefficients.c1 + state.sample2 * state.coefficients.c2) / 256;
}

int reconstruct(int predicted, int delta, int nibble) {
  // Codes 8-15 are two's-complement negatives, so 15 means -1 and 8 means -8.
  const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
  return std::clamp(predicted + delta * signedNibble, -32768, 32767);
}

void advance(PredictorState& state, int nibble, int sample) {
  // Uses the code just emitted, e.g. delta 100 after code 0 becomes 100 * 230 / 256 = 89. The
  // clamp keeps it at 16 or more so the step never collapses.
  state.delta = std::clamp(state.delta * kAdaptation[nibble] / 256, kMinDelta, kMaxDelta);
  state.sample2 = state.sample1;
  state.sample1 = sample;
}

int decodeNibble(PredictorState& state, int nibble) {
  const int sample = reconstruct(predict(state), state.delta, nibble);
  advance(state, nibble, sample);
  return sample;
}

// Picks the nibble whose reconstruction lands nearest the target (greedy, one sample ahead).
int bestNibble(const PredictorState& state, int target) {
  const int predicted = predict(state);
  // The ideal step count is rounded, and its neighbours are also tested because reconstruction
  // clamps and the prediction truncates. E.g. target 1300, predicted 1200, delta 40: ideal is
  // lround(2.5) = 3, and codes 2, 3, 4 give 1280, 1320, 1360. Code 2 wins the tie with 3, since
  // only a strictly smaller error replaces the best.
  const int ideal = std::clamp(
      static_cast<int>(std::lround(static_cast<double>(target - predicted) / state.delta)), -8, 7);
  int best = ideal;
  int bestError = std::numeric_limits<int>::max();
  for (int q = std::max(ideal - 1, -8); q <= std::min(ideal + 1, 7); ++q) {
    const int error = std::abs(reconstruct(predicted, state.delta, q & 0x0F) - target);
    if (error < bestError) {
      bestError = error;
      best = q;
    }
  }
  // Masking turns the signed code into its 4-bit form, e.g. -3 becomes 13.
  return best & 0x0F;
}

struct BlockChoice {
  int predictor = 0;
  int initialDelta = kMinDelta;
  std::int64_t squaredError = std::numeric_limits<std::int64_t>::max();
};

// Encodes one block's samples after the two header samples; returns the squared error and fills
// `nibbles` when given.
std::int64_t encodeBlockBody(std::span<const std::int16_t> block, int predictor, int initialDelta,
                             std::vector<int>* nibbles) {
  // The header's second sample is the newer one, so block[1] goes into sample1 and block[0] into
  // sample2. The block must hold at least two samples.
  PredictorState state{kCoefficients[predictor], initialDelta, block[1], block[0]};
  std::int64_t squaredError = 0;
  for (std::size_t i = 2; i < block.size(); ++i) {
    const int nibble = bestNibble(state, block[i]);
    // Advancing with the decoder's own reconstruction, not the target, keeps later predictions
    // matched to what a decoder will produce.
    const int sample = decodeNibble(state, nibble);
    const std::int64_t error = sample - block[i];
    squaredError += error * error;
    if (nibbles) nibbles->push_back(nibble);
  }
  return squaredError;
}

BlockChoice chooseBlockParameters(std::span<const std::int16_t> block) {
  BlockChoice best;
  for (int predictor = 0; predictor < static_cast<int>(kCoefficients.size()); ++predictor) {
    // The step grows by a quarter each time (16, 20, 25, 31, 38, ...), so each predictor takes a
    // few dozen tries. Equal errors keep the earlier predictor and the smaller delta.
    for (int delta = kMinDelta; delta <= kMaxInitialDelta; delta += std::max(1, delta / 4)) {
      const std::int64_t error = encodeBlockBody(block, predictor, delta, nullptr);
      if (error < best.squaredError) best = {predictor, delta, error};
    }
  }
  return best;
}

void putU16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  putU16(out, static_cast<int>(value & 0xFFFF));
  putU16(out, static_cast<int>(value >> 16));
}

int readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

int readS16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(readU16(bytes, at));
}

}  // namespace

std::vector<std::uint8_t> encodeMsAdpcm(std::span<const std::int16_t> samples, int blockAlign) {
  std::vector<std::uint8_t> out;
  // A blockAlign below 7 cannot hold a header, so nothing is produced.
  if (blockAlign < kHeaderBytes || samples.empty()) return out;
  const std::size_t perBlock = static_cast<std::size_t>(samplesPerBlock(blockAlign));
  std::vector<std::int16_t> block(perBlock);
  std::vector<int> nibbles;
  for (std::size_t start = 0; start < samples.size(); start += perBlock) {
    const std::size_t count = std::min(perBlock, samples.size() - start);
    // The final short block is zero-filled after the copied samples, so every block, the last
    // included, comes out exactly blockAlign bytes.
    std::fill(std::copy_n(samples.begin() + start, count, block.begin()), block.end(), 0);

    const BlockChoice choice = chooseBlockParameters(block);
    nibbles.clear();
    // This second pass repeats the winning parameters with a nibble sink. Since the pass is
    // deterministic, it reproduces the error found during the search.
    encodeBlockBody(block, choice.predictor, choice.initialDelta, &nibbles);

    out.push_back(static_cast<std::uint8_t>(choice.predictor));
    putU16(out, choice.initialDelta);
    // The newer sample is written first, in the order decodeMsAdpcm reads it back.
    putU16(out, block[1]);
    putU16(out, block[0]);
    for (std::size_t i = 0; i < nibbles.size(); i += 2) {
      // The earlier code goes in the high nibble. The count of codes is always even, since
      // perBlock - 2 is.
      out.push_back(static_cast<std::uint8_t>((nibbles[i] << 4) | nibbles[i + 1]));
    }
  }
  return out;
}

std::vector<std::uint8_t> msAdpcmFormatChunk(int sampleRate, int blockAlign) {
  const int perBlock = samplesPerBlock(blockAlign);
  std::vector<std::uint8_t> out;
  putU16(out, 2);  // WAVE_FORMAT_ADPCM
  putU16(out, 1);
  putU32(out, static_cast<std::uint32_t>(sampleRate));
  putU32(out,
         static_cast<std::uint32_t>(static_cast<std::int64_t>(sampleRate) * blockAlign / perBlock));
  putU16(out, blockAlign);
  putU16(out, 4);
  putU16(out, 32);
  putU16(out, perBlock);
  putU16(out, static_cast<int>(kCoefficients.size()));
  for (const CoefficientPair& pair : kCoefficients) {
    putU16(out, pair.c1);
    putU16(out, pair.c2);
  }
  return out;
}

std::vector<std::int16_t> decodeMsAdpcm(std::span<const std::uint8_t> blocks, int blockAlign) {
  std::vector<std::int16_t> out;
  if (blockAlign < kHeaderBytes) return out;
  const std::size_t size = static_cast<std::size_t>(blockAlign);
  // A trailing part shorter than blockAlign is ignored.
  for (std::size_t start = 0; start + size <= blocks.size(); start += size) {
    const std::span<const std::uint8_t> block = blocks.subspan(start, size);
    // An out-of-range predictor stops decoding, dropping this block and every later one.
    if (block[0] >= kCoefficients.size()) break;
    PredictorState state{kCoefficients[block[0]], readU16(block, 1), readS16(block, 3),
                         readS16(block, 5)};
    // Header samples are emitted oldest first, restoring the encoder's block[0], block[1] order.
    out.push_back(static_cast<std::int16_t>(state.sample2));
    out.push_back(static_cast<std::int16_t>(state.sample1));
    for (std::size_t i = kHeaderBytes; i < size; ++i) {
      // The high nibble is decoded first, matching how encodeMsAdpcm packs the codes.
      out.push_back(static_cast<std::int16_t>(decodeNibble(state, block[i] >> 4)));
      out.push_back(static_cast<std::int16_t>(decodeNibble(state, block[i] & 0x0F)));
    }
  }
  return out;
}

}  // namespace torvane
