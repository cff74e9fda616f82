#include "sound/audio_device.h"

#include <utility>

#include "system/mutex.h"
#include "system/shared_library.h"

namespace torvane {
namespace {

constexpr int kOutputRate = 44100;
constexpr Uint16 kOutputFormat = AUDIO_S16SYS;
constexpr int kOutputChannels = 2;
// 23 ms at 44.1 kHz, which is also what the pulse driver asks the sound server to hold. On
// PipeWire a press is heard 25-60 ms after it, sooner than paplay's sound, without gaps beside two
// or three busy loops or a parallel compile. 512 frames were heard 10-20 ms sooner but left gaps on
// a quiet machine, whose idle cores wake late; 2048 frames added 25-40 ms to every sound.
constexpr int kBufferFrames = 1024;
constexpr int kInitialMixChannels = 16;
// After a failed open or a lost device, the next sound tries again at most this often.
constexpr auto kRetryInterval = std::chrono::seconds(1);
// SDL numbers the devices it opens from 2 (1 is its legacy interface) in a table of 16.
constexpr SDL_AudioDeviceID kFirstDeviceId = 2;
constexpr SDL_AudioDeviceID kLastDeviceId = 16;

// The chunks whose channel has finished, filled on the audio thread and emptied by the device's
// owner. The mixer reports them without a context, and there is one mixer in the process.
class FinishedChunks {
 public:
  void add(Mix_Chunk* chunk) EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    chunks_.push_back(chunk);
  }
  // Hands the finished chunks over in `out`, which must be empty, and keeps its storage.
  void takeInto(std::vector<Mix_Chunk*>& out) EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    out.swap(chunks_);
  }

 private:
  Mutex mutex_;
  std::vector<Mix_Chunk*> chunks_ GUARDED_BY(mutex_);
};

// Never destroyed: the audio thread of a device abandoned inside a hung sound server may still
// report to it at exit.
FinishedChunks& finishedChunks() {
  static FinishedChunks* const instance = new FinishedChunks;
  return *instance;
}

// Runs on the audio thread with the mixer locked, or inside Mix_HaltChannel: it may not free.
void SDLCALL onChannelFinished(int channel) {
  finishedChunks().add(sdlLibrary()->Mix_GetChunk(channel));
}

// ALSA reports a missing card on stderr by itself, several lines each time a device is tried.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  int (*setHandler)(ErrorHandler) = nullptr;
  if (bindFunctions(openSharedLibrary("libasound.so.2"),
                    {{"snd_lib_error_set_handler", setHandler}})) {
    setHandler(silentAlsaError);
  }
}

bool openMixer(const SdlLibrary& sdl) {
  if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (sdl.Mix_OpenAudio(kOutputRate, kOutputFormat, kOutputChannels, kBufferFrames) == 0) {
    return true;
  }
  sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// The mixer's device: the one device of the process that SDL reports playing right after
// Mix_OpenAudio started it.
SDL_AudioDeviceID findMixerDevice(const SdlLibrary& sdl) {
  for (SDL_AudioDeviceID id = kFirstDeviceId; id <= kLastDeviceId; ++id) {
    if (sdl.SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  }
  return 0;
}

std::optional<MixerFormat> mixerFormat(const SdlLibrary& sdl) {
  MixerFormat format;
  if (!sdl.Mix_QuerySpec(&format.rate, &format.format, &format.channels)) return std::nullopt;
  return format;
}

}  // namespace

bool AudioDevice::lost() const {
  return device_ != 0 && sdl_->SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

bool AudioDevice::openDue() const {
  return !ready() &&
         (output_ == Output::Closed || Clock::now() - lastOpenAttempt_ >= kRetryInterval);
}

void AudioDevice::open() {
  lastOpenAttempt_ = Clock::now();
  sdl_ = sdlLibrary();
  if (!sdl_) {
    output_ = Output::Unavailable;
    return;
  }
  // SDL tries the sound server (pulse, also PipeWire's) first and ALSA only where none answers.
  silenceAlsa();
  if (!openMixer(*sdl_)) {
    output_ = Output::Unavailable;
    return;
  }
  output_ = Output::Device;
  device_ = findMixerDevice(*sdl_);
  format_ = mixerFormat(*sdl_);
  sdl_->Mix_ChannelFinished(onChannelFinished);
  sdl_->Mix_AllocateChannels(kInitialMixChannels);
}

void AudioDevice::close() {
  if (isOpen()) {
    sdl_->Mix_HaltChannel(-1);
    sdl_->Mix_ChannelFinished(nullptr);
    releaseFinished();
    playbacks_.clear();
    sdl_->Mix_CloseAudio();
    sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdl_->Mix_Quit();
  }
  device_ = 0;
  format_.reset();
  output_ = Output::Closed;
}

void AudioDevice::releaseFinished() {
  finishedChunks().takeInto(reaping_);
  for (Mix_Chunk* chunk : reaping_) playbacks_.erase(chunk);
  reaping_.clear();
}

int AudioDevice::playOnFreeChannel(Mix_Chunk* chunk, int loops) {
  const int channel = sdl_->Mix_PlayChannel(-1, chunk, loops);
  const int channels = sdl_->Mix_AllocateChannels(-1);
  if (channel >= 0 || sdl_->Mix_Playing(-1) < channels) return channel;
  // Every channel is busy: add more rather than drop this sound or cut an older one.
  sdl_->Mix_AllocateChannels(channels * 2);
  return sdl_->Mix_PlayChannel(-1, chunk, loops);
}

void AudioDevice::play(MixerSamples samples, bool loop) {
  releaseFinished();
  if (!samples) return;
  Playback playback{std::move(samples), {nullptr, FreeChunk{sdl_}}};
  playback.chunk.reset(sdl_->Mix_QuickLoad_RAW(playback.samples->data(),
                                               static_cast<Uint32>(playback.samples->size())));
  if (!playback.chunk) return;
  Mix_Chunk* const chunk = playback.chunk.get();
  if (playOnFreeChannel(chunk, loop ? -1 : 0) >= 0) playbacks_.emplace(chunk, std::move(playback));
}

void AudioDevice::halt() {
  sdl_->Mix_HaltChannel(-1);
  releaseFinished();
}

}  // namespace torvane
