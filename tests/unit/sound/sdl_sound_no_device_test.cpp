#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sound/sdl_sound.h"
#include "unit/sound/wav_fixtures.h"

namespace torvane {
namespace {

long heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>(info.uordblks + info.hblkhd);
}

// Without a device every sound is still accepted and none is kept: the sounds asked for while
// the device fails to open are dropped, and it is tried again at most once a second.
void playThousandsOfSounds() {
  const std::vector<std::int16_t> samples(2205, 1000);  // 50 ms
  const Bytes wav = fixtures::pcm16Wav(samples, 44100);
  int refused = 0;
  const auto playMany = [&](int count) {
    for (int i = 0; i < count; ++i) {
      if (!playSound(wav, i % 10 == 0)) ++refused;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  };
  playMany(1000);
  const long baseline = heapInUse();
  playMany(2000);
  stopSound();
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  // An attempt to open the device still under way holds the audio library's configuration, about
  // 200 KB, until it fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (heapInUse() - baseline >= 64L << 10 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LT(heapInUse() - baseline, 64L << 10);
  shutdownSound();
}

TEST(SdlSoundWithoutDevice, UnknownDriverStillTakesEverySound) {
  setenv("SDL_AUDIODRIVER", "torvane-no-such-driver", 1);
  playThousandsOfSounds();
}

TEST(SdlSoundWithoutDevice, DeviceThatCannotOpenStillTakesEverySound) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "torvane-no-such-device", 1);
  playThousandsOfSounds();
}

}  // namespace
}  // namespace torvane
