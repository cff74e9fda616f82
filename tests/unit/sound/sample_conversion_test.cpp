#include "sound/sample_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "sound/sdl_library.h"
#include "unit/sound/wav_fixtures.h"

namespace torvane {
namespace {

// What the program asks the device for; a sound server may grant another rate or channel count.
constexpr MixerFormat kStereo44100{44100, AUDIO_S16SYS, 2};
constexpr MixerFormat kMono44100{44100, AUDIO_S16SYS, 1};
constexpr MixerFormat kStereo48000{48000, AUDIO_S16SYS, 2};

const SdlLibrary& sdl() {
  const SdlLibrary* library = sdlLibrary();
  if (!library) std::abort();
  return *library;
}

std::vector<std::int16_t> samplesOf(const MixerSamples& converted) {
  std::vector<std::int16_t> out(converted->size() / 2);
  std::memcpy(out.data(), converted->data(), out.size() * 2);
  return out;
}

Bytes pcmFormat(int rate, int bits, int channels, int tag = 1) {
  Bytes fmt;
  fixtures::appendU16(fmt, static_cast<std::uint32_t>(tag));
  fixtures::appendU16(fmt, static_cast<std::uint32_t>(channels));
  fixtures::appendU32(fmt, static_cast<std::uint32_t>(rate));
  fixtures::appendU32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
  fixtures::appendU16(fmt, static_cast<std::uint32_t>(channels * bits / 8));
  fixtures::appendU16(fmt, static_cast<std::uint32_t>(bits));
  return fmt;
}

Bytes pcm16Data(const std::vector<std::int16_t>& samples) {
  Bytes data;
  for (std::int16_t sample : samples) fixtures::appendU16(data, static_cast<std::uint16_t>(sample));
  return data;
}

Bytes pcm16StereoWav(const std::vector<std::int16_t>& interleaved, int rate) {
  return fixtures::riffWave(pcmFormat(rate, 16, 2), nullptr, pcm16Data(interleaved));
}

// A WAV file whose data chunk claims `claimed` bytes but holds only `data`: a file cut short.
Bytes truncatedWav(const Bytes& format, const Bytes& data, std::uint32_t claimed) {
  Bytes wav = fixtures::riffWave(format, nullptr, data);
  const std::size_t sizeAt = wav.size() - data.size() - data.size() % 2 - 4;
  for (int i = 0; i < 4; ++i) wav[sizeAt + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
  wav.resize(wav.size() - data.size() % 2);
  return wav;
}

std::vector<std::int16_t> constant(std::size_t count, std::int16_t level) {
  return std::vector<std::int16_t>(count, level);
}

// Conversion goes through floating point and back, which may move a sample by one; resampling's
// ripple moves a constant by one more.
constexpr int kRounding = 1;
constexpr int kResamplingRipple = 2;

struct Case {
  std::string name;
  Bytes wav;
  MixerFormat target;
  bool loop;
  std::size_t frames;
  // The expected sample at an interleaved index, where it is known up to `tolerance`.
  std::function<double(std::size_t)> expected;
  int tolerance = kRounding;
};

void expectConverted(const Case& c) {
  SCOPED_TRACE(c.name);
  const MixerSamples converted = convertForMixer(sdl(), c.wav, c.loop, c.target);
  ASSERT_TRUE(converted);
  const std::vector<std::int16_t> out = samplesOf(converted);
  ASSERT_EQ(out.size(), c.frames * static_cast<std::size_t>(c.target.channels));
  if (!c.expected) return;
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_LE(std::abs(out[i] - c.expected(i)), c.tolerance) << "sample " << i;
  }
}

TEST(SampleConversion, EachFormatArrivesInTheDevicesFormat) {
  const std::vector<std::int16_t> pcm16 = {-32768, -1, 0, 1, 32767, 1234, -4321};
  const std::vector<std::uint8_t> pcm8 = {0, 1, 127, 128, 129, 255};
  const std::vector<std::int16_t> stereo = {100, -100, 2000, -2000, 30000, -30000};
  const Case cases[] = {
      {"16-bit mono: each sample on both channels", fixtures::pcm16Wav(pcm16, 44100), kStereo44100,
       false, pcm16.size(), [&](std::size_t i) { return pcm16[i / 2]; }},
      {"8-bit mono: centred on zero and scaled to 16 bits", fixtures::pcm8Wav(pcm8, 44100),
       kStereo44100, false, pcm8.size(), [&](std::size_t i) { return (pcm8[i / 2] - 128) * 256; }},
      {"16-bit stereo: unchanged", pcm16StereoWav(stereo, 44100), kStereo44100, false, 3,
       [&](std::size_t i) { return stereo[i]; }},
      {"16-bit stereo to a mono device: the channels averaged", pcm16StereoWav(stereo, 44100),
       kMono44100, false, 3, [](std::size_t) { return 0; }},
      {"16-bit mono to a mono device: unchanged", fixtures::pcm16Wav(pcm16, 44100), kMono44100,
       false, pcm16.size(), [&](std::size_t i) { return pcm16[i]; }},
  };
  for (const Case& c : cases) expectConverted(c);
}

// Resampling keeps the sound's length and level. A looping sound is converted as one period of
// its endless repetition: a constant stays constant across the loop point, where a single play
// rings at its start and fades out at its end.
TEST(SampleConversion, RateChangesKeepLengthAndLoopsStaySeamless) {
  const auto level = [](std::size_t) { return 1000.0; };
  const std::vector<std::int16_t> adpcmWave = [] {
    std::vector<std::int16_t> wave(1100);
    for (std::size_t i = 0; i < wave.size(); ++i) {
      wave[i] = static_cast<std::int16_t>(
          std::lround(8000 * std::cos(2 * std::numbers::pi * double(i) / 100)));
    }
    return wave;
  }();
  const Case cases[] = {
      {"22050 Hz looped", fixtures::pcm16Wav(constant(2205, 1000), 22050), kStereo44100, true,
       2 * 2205, level, kResamplingRipple},
      {"11025 Hz looped", fixtures::pcm16Wav(constant(1103, 1000), 11025), kStereo44100, true,
       4 * 1103, level, kResamplingRipple},
      {"44100 Hz to a 48000 Hz device, looped", fixtures::pcm16Wav(constant(4410, 1000), 44100),
       kStereo48000, true, 4800, level, kResamplingRipple},
      {"8-bit 22050 Hz, once", fixtures::pcm8Wav(std::vector<std::uint8_t>(2205, 132), 22050),
       kStereo44100, false, 2 * 2205, nullptr},
      // The compressed file's last block is partial: its fact chunk counts the real samples.
      {"Microsoft ADPCM at 11025 Hz, looped", fixtures::msAdpcmWav(adpcmWave, 11025), kStereo44100,
       true, 4 * adpcmWave.size(), nullptr},
      {"Microsoft ADPCM at 11025 Hz, once", fixtures::msAdpcmWav(adpcmWave, 11025), kStereo44100,
       false, 4 * adpcmWave.size(), nullptr},
  };
  for (const Case& c : cases) expectConverted(c);

  const MixerSamples once =
      convertForMixer(sdl(), fixtures::pcm16Wav(constant(2205, 1000), 22050), false, kStereo44100);
  ASSERT_TRUE(once);
  EXPECT_LT(samplesOf(once).back(), 900) << "a single play ends without fading out";
}

// Files cut short or padded oddly play the whole frames they hold.
TEST(SampleConversion, PartialFramesAndShortFilesKeepTheWholeFrames) {
  const Bytes seven = {1, 0, 2, 0, 3, 0, 4};
  const Bytes ten = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
  const Bytes present = pcm16Data(constant(100, 500));
  std::vector<std::int16_t> blocks(1500, 700);
  const Bytes adpcm = fixtures::msAdpcmWav(blocks, 11025);
  const Case cases[] = {
      {"16-bit mono of seven bytes", fixtures::riffWave(pcmFormat(44100, 16, 1), nullptr, seven),
       kStereo44100, false, 3, [](std::size_t i) { return double(i / 2 + 1); }},
      {"16-bit stereo of ten bytes", fixtures::riffWave(pcmFormat(44100, 16, 2), nullptr, ten),
       kStereo44100, false, 2, [](std::size_t i) { return double(i + 1); }},
      {"data chunk claiming more than the file holds",
       truncatedWav(pcmFormat(44100, 16, 1), present, 1 << 20), kStereo44100, false, 100,
       [](std::size_t) { return 500.0; }},
      {"Microsoft ADPCM cut inside its last block", Bytes(adpcm.begin(), adpcm.end() - 100),
       kStereo44100, false, 4 * 1300, nullptr},
  };
  for (const Case& c : cases) expectConverted(c);
}

// Hostile or unplayable files give no samples, and never an allocation beyond the bound.
TEST(SampleConversion, UnplayableFilesGiveNothing) {
  const Bytes data = pcm16Data(constant(64, 100));
  Bytes adpcmTinyBlocks = fixtures::msAdpcmWav(constant(64, 100), 11025);
  adpcmTinyBlocks[20 + 12] = 3;  // block align 3: shorter than a block's header
  adpcmTinyBlocks[20 + 13] = 0;
  struct Unplayable {
    const char* name;
    Bytes wav;
  };
  const Unplayable cases[] = {
      {"no WAV file", Bytes(64, 'x')},
      {"no channels", fixtures::riffWave(pcmFormat(44100, 16, 0), nullptr, data)},
      {"an unknown format tag", fixtures::riffWave(pcmFormat(44100, 16, 1, 0x55), nullptr, data)},
      {"12 bits per sample", fixtures::riffWave(pcmFormat(44100, 12, 1), nullptr, data)},
      {"a rate of zero", fixtures::riffWave(pcmFormat(0, 16, 1), nullptr, data)},
      {"half a frame", fixtures::riffWave(pcmFormat(44100, 16, 2), nullptr, Bytes{1, 2, 3})},
      {"1 Hz, which would take gigabytes at the device's rate",
       fixtures::riffWave(pcmFormat(1, 16, 1), nullptr, pcm16Data(constant(50000, 100)))},
      {"Microsoft ADPCM in blocks too short for their header", adpcmTinyBlocks},
  };
  for (const Unplayable& c : cases) {
    EXPECT_FALSE(convertForMixer(sdl(), c.wav, false, kStereo44100)) << c.name;
    EXPECT_FALSE(convertForMixer(sdl(), c.wav, true, kStereo44100)) << c.name << ", looped";
  }
}

}  // namespace
}  // namespace torvane
