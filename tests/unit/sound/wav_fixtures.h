/*
 * Builds in-memory RIFF WAVE files for the sound tests. The little-endian writers feed
 * appendChunk, and riffWave uses it to lay out the fmt chunk, an optional fact chunk and the data
 * chunk. riffWave fills in the RIFF size only after the whole body is assembled. pcm16Wav, pcm8Wav
 * and msAdpcmWav each prepare a format body and data bytes and hand them to riffWave. The ADPCM
 * builder also passes a fact chunk holding the input sample count.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "ms_adpcm_encoder.h"

namespace torvane::fixtures {

// Writes the low 16 bits, low byte first; the uint8 casts drop anything higher, so 0x12345 gives
// 45 23.
inline void appendU16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, so 0x01020304 becomes 04 03 02 01.
inline void appendU32(Bytes& out, std::uint32_t value) {
  appendU16(out, value & 0xFFFF);
  appendU16(out, value >> 16);
}

// The tag is copied as given, so it must be four characters. The recorded size leaves out the pad
// byte that follows an odd-length body, so a 3-byte body takes 4+4+3+1 = 12 bytes.
inline void appendChunk(Bytes& out, const std::string& tag, const Bytes& body) {
  out.insert(out.end(), tag.begin(), tag.end());
  appendU32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 == 1) out.push_back(0);
}

// The RIFF size counts everything after the size field: the WAVE tag plus every chunk with its
// padding. A null fact leaves that chunk out.
inline Bytes riffWave(const Bytes& format, const Bytes* fact, const Bytes& data) {
  Bytes body{'W', 'A', 'V', 'E'};
  appendChunk(body, "fmt ", format);
  if (fact) appendChunk(body, "fact", *fact);
  appendChunk(body, "data", data);
  Bytes out{'R', 'I', 'F', 'F'};
  appendU32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Writes format tag 1 and one channel, then rate, byte rate, block align and bits for mono audio;
// at 8000 Hz and 16 bits the byte rate is 8000*16/8 = 16000 and the block align is 2.
inline Bytes pcmFormat(int rate, int bits) {
  Bytes fmt;
  appendU16(fmt, 1);
  appendU16(fmt, 1);
  appendU32(fmt, static_cast<std::uint32_t>(rate));
  appendU32(fmt, static_cast<std::uint32_t>(rate * bits / 8));
  appendU16(fmt, static_cast<std::uint32_t>(bits / 8));
  appendU16(fmt, static_cast<std::uint32_t>(bits));
  return fmt;
}

// Mono signed 16-bit PCM.
inline Bytes pcm16Wav(std::span<const std::int16_t> samples, int rate) {
  Bytes data;
  // Each sample's two's-complement bits go out low byte first, so -2 becomes FE FF.
  for (std::int16_t sample : samples) appendU16(data, static_cast<std::uint16_t>(sample));
  return riffWave(pcmFormat(rate, 16), nullptr, data);
}

// Mono unsigned 8-bit PCM.
inline Bytes pcm8Wav(std::span<const std::uint8_t> samples, int rate) {
  return riffWave(pcmFormat(rate, 8), nullptr, Bytes(samples.begin(), samples.end()));
}

// The same block size goes to the format chunk and to the encoder, so the two agree.
constexpr int kAdpcmBlockAlign = 256;

// Mono Microsoft ADPCM in 256-byte blocks, with the fact chunk that gives the real sample count.
inline Bytes msAdpcmWav(std::span<const std::int16_t> samples, int rate) {
  Bytes fact;
  // Counts the input samples, not the encoded bytes.
  appendU32(fact, static_cast<std::uint32_t>(samples.size()));
  const std::vector<std::uint8_t> format = msAdpcmFormatChunk(rate, kAdpcmBlockAlign);
  const std::vector<std::uint8_t> data = encodeMsAdpcm(samples, kAdpcmBlockAlign);
  return riffWave(Bytes(format.begin(), format.end()), &fact, Bytes(data.begin(), data.end()));
}

}  // namespace torvane::fixtures
