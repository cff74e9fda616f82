#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound/sdl_sound.h"

namespace torvane::fixtures {

constexpr int kDiskRate = 44100;

// Sends the sound layer's output through SDL's disk driver into a raw file, which the driver
// writes at about real-time pace. Construct it before the process's first playSound.
class DiskAudio {
 public:
  explicit DiskAudio(const std::string& name)
      : path_(testing::TempDir() + "torvane_" + name + ".raw") {
    std::remove(path_.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }
  ~DiskAudio() { std::remove(path_.c_str()); }

  // Output frames the driver has written so far; 0 before the sound layer opens.
  std::size_t framesWritten() const {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || channels <= 0) return 0;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path_, error);
    return error ? 0 : static_cast<std::size_t>(bytes) / (2 * static_cast<std::size_t>(channels));
  }

  // Prepares `sound`, which opens the device in the background, and waits until it is open.
  void open(ByteView sound) {
    prepareSound(sound);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    while (Mix_QuerySpec(&rate, &format, &channels) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // The driver keeps real-time pace only on an idle machine: waits until it has written `frames`,
  // for at most `timeout`.
  void waitForFrames(std::size_t frames,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (framesWritten() < frames && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(framesWritten(), frames) << "the disk driver fell behind";
  }

  // Shuts the sound layer down and returns the first output channel of everything it played.
  std::vector<std::int16_t> finish() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    const bool open = Mix_QuerySpec(&rate, &format, &channels) != 0;
    shutdownSound();
    EXPECT_TRUE(open);
    EXPECT_EQ(rate, kDiskRate);
    EXPECT_EQ(format, AUDIO_S16LSB);
    std::ifstream file(path_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::int16_t> left;
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels > 0 ? channels : 1);
    for (std::size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
      left.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                               static_cast<std::uint8_t>(bytes[at + 1]) << 8));
    }
    return left;
  }

 private:
  std::string path_;
};

}  // namespace torvane::fixtures
