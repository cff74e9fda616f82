/*
 * Finds the format, data and optional fact chunks of a RIFF/WAVE file and builds a file holding
 * only those, with the format first. parseWav records each chunk's body as an offset and size into
 * the original bytes. canonicalWav copies those bodies out under fresh chunk headers and a
 * recomputed RIFF size, so it needs the same bytes that parseWav read.
 */
#include "formats/wav_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "formats/little_endian.h"

namespace torvane {
namespace {

constexpr std::size_t kMinWavBytes = 36;
constexpr std::size_t kChunkWalkStart = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kFactBytes = 4;
// The PCM format record: tag, channels, rate, byte rate, block align, bits per sample.
constexpr std::size_t kMinFormatBytes = 16;

// Compares four bytes without a bounds check; the chunk walk keeps at + 8 within the file before
// calling it.
bool hasTag(ByteView bytes, std::size_t at, const char (&tag)[5]) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

void appendU32(Bytes& out, std::size_t value) {
  out.resize(out.size() + 4);
  writeU32(out.data() + out.size() - 4, static_cast<std::uint32_t>(value));
}

void appendTag(Bytes& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

void appendChunk(Bytes& out, const char (&tag)[5], ByteView wav, WavChunk chunk) {
  appendTag(out, tag);
  appendU32(out, chunk.size);
  const auto body = wav.subspan(chunk.offset, chunk.size);
  out.insert(out.end(), body.begin(), body.end());
  // Chunks start on even offsets, so an odd-sized body gets one pad byte, which chunkBytes counts
  // as well.
  if (chunk.size % 2 == 1) out.push_back(0);
}

std::size_t chunkBytes(WavChunk chunk) { return kChunkHeaderBytes + chunk.size + chunk.size % 2; }

}  // namespace

std::optional<WavLayout> parseWav(ByteView wav) {
  if (wav.size() < kMinWavBytes || !hasTag(wav, 0, "RIFF") || !hasTag(wav, 8, "WAVE")) {
    return std::nullopt;
  }
  // 64-bit positions: no claimed size can wrap the walk around.
  const std::uint64_t end = wav.size();
  // The RIFF size counts from byte 8; a claimed size larger than the file is cut back to the
  // file's end.
  const std::uint64_t riffEnd = std::min<std::uint64_t>(8 + std::uint64_t{readU32(wav, 4)}, end);
  std::optional<WavChunk> format;
  std::optional<WavChunk> data;
  std::optional<WavChunk> fact;
  // The walk stops once both format and data are found, or when no whole chunk header fits before
  // riffEnd.
  for (std::uint64_t at = kChunkWalkStart;
       at + kChunkHeaderBytes <= riffEnd && !(format && data);) {
    const std::uint64_t size = readU32(wav, at + 4);
    const std::uint64_t body = at + kChunkHeaderBytes;
    const bool complete = body + size <= end;
    if (hasTag(wav, at, "fmt ") && !format && complete) {
      format = WavChunk{body, size};
    } else if (hasTag(wav, at, "data") && !data) {
      // A data chunk running past the end keeps only the bytes present: a claimed size of 1000
      // with 600 bytes after its header gives 600.
      data = WavChunk{body, std::min(size, end - body)};
    } else if (hasTag(wav, at, "fact") && !fact && complete && size >= kFactBytes) {
      fact = WavChunk{body, size};
    }
    // The next chunk starts after the body and its pad byte: a 9-byte body starting at 20 puts the
    // next header at 30.
    at = body + size + size % 2;
  }
  if (!format || format->size < kMinFormatBytes || !data || data->size == 0) return std::nullopt;
  return WavLayout{*format, *data, fact};
}

Bytes canonicalWav(ByteView wav, const WavLayout& layout) {
  // The RIFF size covers the "WAVE" tag plus each kept chunk with its header and pad byte.
  const std::size_t riffSize = 4 + chunkBytes(layout.format) + chunkBytes(layout.data) +
                               (layout.fact ? chunkBytes(*layout.fact) : 0);
  Bytes out{'R', 'I', 'F', 'F'};
  out.reserve(8 + riffSize);
  appendU32(out, riffSize);
  appendTag(out, "WAVE");
  appendChunk(out, "fmt ", wav, layout.format);
  if (layout.fact) appendChunk(out, "fact", wav, *layout.fact);
  appendChunk(out, "data", wav, layout.data);
  return out;
}

}  // namespace torvane
