#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "sound/sample_conversion.h"
#include "sound/sdl_library.h"

namespace torvane {

// The mixer's audio device and what plays on it: opened, found lost to a sound server that went
// away, tried again at most once a second, and closed. Not synchronised: its owner's lock guards
// it, and only the sound worker opens and closes it, since that may block on the sound server.
class AudioDevice {
 public:
  // Open, and not lost.
  bool ready() const { return isOpen() && !lost(); }
  bool isOpen() const { return output_ == Output::Device; }
  // A device lost to a sound server that went away stays open in SDL, as stopped.
  bool lost() const;
  // Whether an open is worth trying: never tried, or failed or lost a while ago. The retry interval
  // keeps a failing open from following every Ak47 tick.
  bool openDue() const;
  // The format the open device plays; nullopt while closed.
  const std::optional<MixerFormat>& format() const { return format_; }

  // Loads the libraries unless loaded and opens the device; may block as long as the sound server
  // takes to answer. isOpen tells whether it worked.
  void open();
  // Silences every playback and closes the device; safe when it is not open.
  void close();
  // Starts an independent playback of samples in the device's format; the device open.
  void play(MixerSamples samples, bool loop);
  // Silences every playback at once, without waiting for them to wind down; the device open.
  void halt();

 private:
  using Clock = std::chrono::steady_clock;
  enum class Output { Closed, Device, Unavailable };

  // Mix_FreeChunk takes the audio lock, so the mixer has finished with a chunk's samples after it.
  struct FreeChunk {
    const SdlLibrary* sdl;
    void operator()(Mix_Chunk* chunk) const { sdl->Mix_FreeChunk(chunk); }
  };
  // One playback: the mixer plays `chunk`, which points into `samples` and is freed first.
  struct Playback {
    MixerSamples samples;
    std::unique_ptr<Mix_Chunk, FreeChunk> chunk;
  };

  // Forgets the playbacks whose channel has finished.
  void releaseFinished();
  int playOnFreeChannel(Mix_Chunk* chunk, int loops);

  const SdlLibrary* sdl_ = nullptr;
  Output output_ = Output::Closed;
  SDL_AudioDeviceID device_ = 0;
  std::optional<MixerFormat> format_;
  Clock::time_point lastOpenAttempt_;
  std::unordered_map<Mix_Chunk*, Playback> playbacks_;
  std::vector<Mix_Chunk*> reaping_;
};

}  // namespace torvane
