#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "assets/assets.h"
#include "core/bytes.h"
#include "sound/sdl_sound.h"

namespace torvane {
namespace {

void appendU32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A mono PCM WAV file holding a noisy burst, like the gunshot.
Bytes burstWav(int rate, int bits, std::size_t frames) {
  const std::uint32_t bytesPerFrame = static_cast<std::uint32_t>(bits / 8);
  Bytes wav{'R', 'I', 'F', 'F'};
  appendU32(wav, static_cast<std::uint32_t>(36 + frames * bytesPerFrame));
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<std::uint8_t>(c));
  appendU32(wav, 16);
  appendU32(wav, 1 | 1 << 16);  // PCM, mono
  appendU32(wav, static_cast<std::uint32_t>(rate));
  appendU32(wav, static_cast<std::uint32_t>(rate) * bytesPerFrame);
  appendU32(wav, bytesPerFrame | static_cast<std::uint32_t>(bits) << 16);
  for (char c : std::string("data")) wav.push_back(static_cast<std::uint8_t>(c));
  appendU32(wav, static_cast<std::uint32_t>(frames * bytesPerFrame));
  std::uint32_t noise = 1;
  for (std::size_t i = 0; i < frames * bytesPerFrame; ++i) {
    noise = noise * 1664525 + 1013904223;
    wav.push_back(static_cast<std::uint8_t>(noise >> 24));
  }
  return wav;
}

// The dummy driver mixes in real time like a sound card, so the figures hold on any machine. The
// device opens and `sound` is converted in the background, well within the pause.
void useDummyDriver(ByteView sound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  prepareSound(sound);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The Ak47 tick: a 20 KB shot every call, about 13 of them sounding at once.
void BM_PlaySoundShot(benchmark::State& state) {
  const Bytes shot = burstWav(22050, 8, 20000);
  useDummyDriver(shot);
  int sounding = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(playSound(shot));
    if (++sounding == 13) {
      state.PauseTiming();
      stopSound();
      sounding = 0;
      state.ResumeTiming();
    }
  }
  shutdownSound();
}
BENCHMARK(BM_PlaySoundShot)->Unit(benchmark::kMicrosecond);

// The caller's part of a sound played for the first time in the run, whose decoding and
// resampling to the device format the worker does.
void BM_PlaySoundNewShot(benchmark::State& state) {
  Bytes shot = burstWav(22050, 8, 20000);
  useDummyDriver(shot);
  for (auto _ : state) {
    ++shot.back();
    benchmark::DoNotOptimize(playSound(shot));
    state.PauseTiming();
    stopSound();
    state.ResumeTiming();
  }
  shutdownSound();
}
BENCHMARK(BM_PlaySoundNewShot)->Unit(benchmark::kMicrosecond);

// The same for the flame's loop, the longest conversion: a compressed file decoded and resampled
// from 11025 Hz, seamlessly.
void BM_PlaySoundNewFlameLoop(benchmark::State& state) {
  Bytes flame(kSoundFlame.begin(), kSoundFlame.end());
  useDummyDriver(flame);
  for (auto _ : state) {
    ++flame.back();
    benchmark::DoNotOptimize(playSound(flame, true));
    state.PauseTiming();
    stopSound();
    state.ResumeTiming();
  }
  shutdownSound();
}
BENCHMARK(BM_PlaySoundNewFlameLoop)->Unit(benchmark::kMillisecond);

// CPU time of the audio thread (the process's, while the caller sleeps) mixing 16 looping voices
// for 10 s, as a share of one core.
void BM_MixSixteenLoopingVoices(benchmark::State& state) {
  const Bytes voices[] = {burstWav(22050, 8, 20000), burstWav(44100, 16, 30000)};
  useDummyDriver(voices[0]);
  prepareSound(voices[1], true);
  prepareSound(voices[0], true);
  double cpuShare = 0;
  for (auto _ : state) {
    for (int i = 0; i < 16; ++i) playSound(voices[i % 2], true);
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double cpu = processCpuSeconds() - cpuBefore;
    cpuShare =
        cpu / std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    stopSound();
  }
  state.counters["audio_cpu_percent"] = 100 * cpuShare;
  shutdownSound();
}
BENCHMARK(BM_MixSixteenLoopingVoices)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvane
