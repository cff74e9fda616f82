#include "sound/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/wav_file.h"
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
// More than the program's sounds, so each is resampled only once per run.
constexpr std::size_t kRecentSounds = 8;

using Clock = std::chrono::steady_clock;
// A sound requested while the device opens plays when it is open, unless it has waited this long:
// reopening after a server restart takes about 0.2 s, more on a busy machine, and a late sound
// still tells that sound works again; later than this it belongs to no click any more.
constexpr auto kLateLimit = std::chrono::seconds(1);
constexpr std::size_t kMaxWaitingSounds = 16;
// An open that has not finished by then is taken as hung: new sounds are dropped at once.
constexpr auto kOpenBound = std::chrono::seconds(2);
// After a failed open or a lost device, the next sound tries again at most this often.
constexpr auto kRetryInterval = std::chrono::seconds(1);
// How long the program's end waits for the device to close.
constexpr auto kCloseBound = std::chrono::milliseconds(400);
// SDL numbers the devices it opens from 2 (1 is its legacy interface) in a table of 16.
constexpr SDL_AudioDeviceID kFirstDeviceId = 2;
constexpr SDL_AudioDeviceID kLastDeviceId = 16;

enum class Output { Closed, Device, Unavailable };

// SDL and SDL_mixer, with the codec and audio-server libraries they pull in, are loaded by the
// sound worker, not with the program: loading them would delay the frozen picture at start.
struct Sdl {
  decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
  decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
  decltype(&::SDL_GetAudioDeviceStatus) SDL_GetAudioDeviceStatus = nullptr;
  decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem = nullptr;
  decltype(&::SDL_LoadWAV_RW) SDL_LoadWAV_RW = nullptr;
  decltype(&::SDL_FreeWAV) SDL_FreeWAV = nullptr;
  decltype(&::SDL_BuildAudioCVT) SDL_BuildAudioCVT = nullptr;
  decltype(&::SDL_ConvertAudio) SDL_ConvertAudio = nullptr;
  decltype(&::Mix_OpenAudio) Mix_OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
  decltype(&::Mix_Quit) Mix_Quit = nullptr;
  decltype(&::Mix_QuerySpec) Mix_QuerySpec = nullptr;
  decltype(&::Mix_ChannelFinished) Mix_ChannelFinished = nullptr;
  decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
  decltype(&::Mix_GetChunk) Mix_GetChunk = nullptr;
  decltype(&::Mix_QuickLoad_RAW) Mix_QuickLoad_RAW = nullptr;
  decltype(&::Mix_PlayChannel) Mix_PlayChannel = nullptr;
  decltype(&::Mix_Playing) Mix_Playing = nullptr;
  decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
  decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
};

// Null when the libraries cannot be loaded; then no sound is heard.
const Sdl* sdl() {
  static const std::optional<Sdl> loaded = []() -> std::optional<Sdl> {
    void* base = openSharedLibrary("libSDL2-2.0.so.0");
    void* mixer = openSharedLibrary("libSDL2_mixer-2.0.so.0");
    Sdl a;
    if (!bindFunction(base, "SDL_InitSubSystem", a.SDL_InitSubSystem) ||
        !bindFunction(base, "SDL_QuitSubSystem", a.SDL_QuitSubSystem) ||
        !bindFunction(base, "SDL_SetHint", a.SDL_SetHint) ||
        !bindFunction(base, "SDL_GetAudioDeviceStatus", a.SDL_GetAudioDeviceStatus) ||
        !bindFunction(base, "SDL_RWFromConstMem", a.SDL_RWFromConstMem) ||
        !bindFunction(base, "SDL_LoadWAV_RW", a.SDL_LoadWAV_RW) ||
        !bindFunction(base, "SDL_FreeWAV", a.SDL_FreeWAV) ||
        !bindFunction(base, "SDL_BuildAudioCVT", a.SDL_BuildAudioCVT) ||
        !bindFunction(base, "SDL_ConvertAudio", a.SDL_ConvertAudio) ||
        !bindFunction(mixer, "Mix_OpenAudio", a.Mix_OpenAudio) ||
        !bindFunction(mixer, "Mix_CloseAudio", a.Mix_CloseAudio) ||
        !bindFunction(mixer, "Mix_Quit", a.Mix_Quit) ||
        !bindFunction(mixer, "Mix_QuerySpec", a.Mix_QuerySpec) ||
        !bindFunction(mixer, "Mix_ChannelFinished", a.Mix_ChannelFinished) ||
        !bindFunction(mixer, "Mix_AllocateChannels", a.Mix_AllocateChannels) ||
        !bindFunction(mixer, "Mix_GetChunk", a.Mix_GetChunk) ||
        !bindFunction(mixer, "Mix_QuickLoad_RAW", a.Mix_QuickLoad_RAW) ||
        !bindFunction(mixer, "Mix_PlayChannel", a.Mix_PlayChannel) ||
        !bindFunction(mixer, "Mix_Playing", a.Mix_Playing) ||
        !bindFunction(mixer, "Mix_HaltChannel", a.Mix_HaltChannel) ||
        !bindFunction(mixer, "Mix_FreeChunk", a.Mix_FreeChunk)) {
      return std::nullopt;
    }
    return a;
  }();
  return loaded ? &*loaded : nullptr;
}

// Samples in the mixer's format. Never written after conversion, so playbacks share them: a
// playback's reference keeps them alive whatever happens to the caller's bytes or to the cache.
using MixerSamples = std::shared_ptr<std::vector<Uint8>>;

// One playback: the mixer plays `chunk`, which points into the playback's samples.
struct Playback {
  MixerSamples samples;
  Mix_Chunk* chunk = nullptr;

  Playback() = default;
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;
  // Mix_FreeChunk takes the audio lock, so the mixer has finished with the samples afterwards.
  ~Playback() { sdl()->Mix_FreeChunk(chunk); }
};

// A sound already decoded and resampled to the mixer's format: resampling a 20 KB shot takes
// over a millisecond, while the Ak47 plays it every 70 ms.
struct ConvertedSound {
  Bytes wav;
  bool loop = false;
  MixerSamples samples;  // null when the device cannot play the format
};

// A sound handed to the worker: to be converted, and played unless it is only being prepared.
struct SoundRequest {
  Bytes wav;
  bool loop = false;
  bool play = true;
  Clock::time_point requested;
};

// Everything SDL is guarded by `sdlMutex`. The worker holds it while it opens or closes the device,
// which may take seconds or never end when the sound server misbehaves; the UI thread only ever
// tries it, and hands its sound to the worker when it is taken or the sound still needs converting.
// `requestMutex` guards what the two threads ask of each other and is never held during a call into
// SDL.
struct SoundLayer {
  std::mutex sdlMutex;
  Output output = Output::Closed;
  SDL_AudioDeviceID device = 0;
  Clock::time_point lastOpenAttempt;
  std::unordered_map<Mix_Chunk*, std::unique_ptr<Playback>> playbacks;
  std::list<ConvertedSound> recent;  // most recently played first
  std::vector<Mix_Chunk*> reaping;
  // Chunks whose channel has finished, filled on the audio thread and emptied under sdlMutex.
  std::mutex finishedMutex;
  std::vector<Mix_Chunk*> finished;

  std::mutex requestMutex;
  std::condition_variable requested;
  std::condition_variable closed;
  bool workerStarted = false;
  bool serveWanted = false;
  bool closeWanted = false;
  bool haltWanted = false;
  std::optional<Clock::time_point> workerBusySince;
  std::vector<SoundRequest> waiting;
  unsigned closeCount = 0;
};

// Never destroyed: a worker abandoned inside a hung sound server may still reach it at exit.
SoundLayer& layer() {
  static SoundLayer* const instance = new SoundLayer;
  return *instance;
}

// Runs on the audio thread with the mixer locked, or inside Mix_HaltChannel: it may not free.
void SDLCALL onChannelFinished(int channel) {
  SoundLayer& sound = layer();
  std::lock_guard lock(sound.finishedMutex);
  sound.finished.push_back(sdl()->Mix_GetChunk(channel));
}

void releaseFinished(SoundLayer& sound) {
  {
    std::lock_guard lock(sound.finishedMutex);
    sound.reaping.swap(sound.finished);
  }
  for (Mix_Chunk* chunk : sound.reaping) sound.playbacks.erase(chunk);
  sound.reaping.clear();
}

// ALSA reports a missing card on stderr by itself, several lines each time a device is tried.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  int (*setHandler)(ErrorHandler) = nullptr;
  if (bindFunction(openSharedLibrary("libasound.so.2"), "snd_lib_error_set_handler", setHandler)) {
    setHandler(silentAlsaError);
  }
}

// The mixer's device: the one device of the process that SDL reports playing right after
// Mix_OpenAudio started it.
SDL_AudioDeviceID findMixerDevice(const Sdl& api) {
  for (SDL_AudioDeviceID id = kFirstDeviceId; id <= kLastDeviceId; ++id) {
    if (api.SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  }
  return 0;
}

// A device lost to a sound server that went away stays open in SDL, as stopped.
bool deviceLost(const Sdl& api, const SoundLayer& sound) {
  return sound.device != 0 && api.SDL_GetAudioDeviceStatus(sound.device) == SDL_AUDIO_STOPPED;
}

bool openMixer(const Sdl& api) {
  if (api.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (api.Mix_OpenAudio(kOutputRate, kOutputFormat, kOutputChannels, kBufferFrames) == 0) {
    return true;
  }
  api.SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// Runs on the worker with sdlMutex held.
void closeOutput(SoundLayer& sound) {
  const Sdl* api = sdl();
  if (sound.output == Output::Device) {
    api->Mix_HaltChannel(-1);
    api->Mix_ChannelFinished(nullptr);
    releaseFinished(sound);
    sound.playbacks.clear();
    // Conversions follow the device's format, which the next open may change.
    sound.recent.clear();
    api->Mix_CloseAudio();
    api->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    api->Mix_Quit();
  }
  sound.device = 0;
  sound.output = Output::Closed;
}

// Runs on the worker with sdlMutex held; may block as long as the sound server takes to answer.
void openOutput(SoundLayer& sound) {
  sound.lastOpenAttempt = Clock::now();
  const Sdl* api = sdl();
  if (!api) {
    sound.output = Output::Unavailable;
    return;
  }
  // SDL tries the sound server (pulse, also PipeWire's) first and ALSA only where none answers.
  silenceAlsa();
  // A compressed file pads its last block; its fact chunk tells how many samples are real, and
  // a loop must not play the padding.
  api->SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero");
  // The flame's last compressed block is a partial one, which SDL would otherwise drop.
  api->SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
  // The program handles termination signals itself; SDL's handlers would only swallow them.
  api->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!openMixer(*api)) {
    sound.output = Output::Unavailable;
    return;
  }
  sound.output = Output::Device;
  sound.device = findMixerDevice(*api);
  api->Mix_ChannelFinished(onChannelFinished);
  api->Mix_AllocateChannels(kInitialMixChannels);
}

std::size_t frameBytes(Uint16 format, int channels) {
  return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
}

// Decodes a WAV file and converts it to the mixer's format. A looping sound is resampled between
// two copies of itself and cut from the middle, so that the resampler sees the sound's start after
// its end and the loop point stays seamless.
MixerSamples convertForMixer(const Sdl& api, const Bytes& wav, bool loop) {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (wav.size() > INT_MAX || !api.Mix_QuerySpec(&rate, &format, &channels)) return {};
  SDL_AudioSpec spec;
  Uint8* decoded = nullptr;
  Uint32 decodedBytes = 0;
  if (!api.SDL_LoadWAV_RW(api.SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1,
                          &spec, &decoded, &decodedBytes)) {
    return {};
  }
  const std::unique_ptr<Uint8, decltype(api.SDL_FreeWAV)> decodedOwner(decoded, api.SDL_FreeWAV);
  const std::size_t inFrame = frameBytes(spec.format, spec.channels);
  SDL_AudioCVT cvt;
  if (inFrame == 0 || api.SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, format,
                                            static_cast<Uint8>(channels), rate) < 0) {
    return {};
  }
  const std::size_t bytes = decodedBytes - decodedBytes % inFrame;
  const std::size_t copies = loop && cvt.needed ? 3 : 1;
  if (bytes == 0 || bytes * copies * static_cast<std::size_t>(cvt.len_mult) > INT_MAX) return {};

  std::vector<Uint8> buffer(bytes * copies * static_cast<std::size_t>(cvt.len_mult));
  for (std::size_t i = 0; i < copies; ++i) std::memcpy(buffer.data() + i * bytes, decoded, bytes);
  std::size_t converted = bytes;
  if (cvt.needed) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes * copies);
    if (api.SDL_ConvertAudio(&cvt) != 0) return {};
    converted = static_cast<std::size_t>(cvt.len_cvt);
  }
  const std::size_t outFrame = frameBytes(format, channels);
  const std::size_t period = converted / copies / outFrame * outFrame;
  if (period == 0) return {};
  buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(copies / 2 * period));
  buffer.resize(period);
  buffer.shrink_to_fit();
  return std::make_shared<std::vector<Uint8>>(std::move(buffer));
}

// The conversion of `wav` made earlier, made the most recent; nullptr when there is none.
const ConvertedSound* findConverted(SoundLayer& sound, ByteView wav, bool loop) {
  const auto hit = std::find_if(sound.recent.begin(), sound.recent.end(), [&](const auto& entry) {
    return entry.loop == loop && std::ranges::equal(entry.wav, wav);
  });
  if (hit == sound.recent.end()) return nullptr;
  sound.recent.splice(sound.recent.begin(), sound.recent, hit);
  return &sound.recent.front();
}

// Converts on a miss, which takes milliseconds: only the worker calls it.
MixerSamples convertedSamples(SoundLayer& sound, ByteView wav, const WavLayout& layout, bool loop) {
  if (const ConvertedSound* converted = findConverted(sound, wav, loop)) return converted->samples;
  sound.recent.push_front(ConvertedSound{Bytes(wav.begin(), wav.end()), loop,
                                         convertForMixer(*sdl(), canonicalWav(wav, layout), loop)});
  if (sound.recent.size() > kRecentSounds) sound.recent.pop_back();
  return sound.recent.front().samples;
}

int playOnFreeChannel(const Sdl& api, Mix_Chunk* chunk, int loops) {
  const int channel = api.Mix_PlayChannel(-1, chunk, loops);
  const int channels = api.Mix_AllocateChannels(-1);
  if (channel >= 0 || api.Mix_Playing(-1) < channels) return channel;
  // Every channel is busy: add more rather than drop this sound or cut an older one.
  api.Mix_AllocateChannels(channels * 2);
  return api.Mix_PlayChannel(-1, chunk, loops);
}

// Starts a playback of converted samples; sdlMutex held and the device open.
void startPlayback(SoundLayer& sound, MixerSamples samples, bool loop) {
  const Sdl& api = *sdl();
  releaseFinished(sound);
  if (!samples) return;
  auto playback = std::make_unique<Playback>();
  playback->samples = std::move(samples);
  playback->chunk = api.Mix_QuickLoad_RAW(playback->samples->data(),
                                          static_cast<Uint32>(playback->samples->size()));
  if (!playback->chunk) return;
  if (playOnFreeChannel(api, playback->chunk, loop ? -1 : 0) >= 0) {
    Mix_Chunk* const chunk = playback->chunk;
    sound.playbacks.emplace(chunk, std::move(playback));
  }
}

// Opens the device unless it is open, then converts what was asked for and plays what waited
// for it; sdlMutex held.
void serveRequests(SoundLayer& sound) {
  if (sound.output == Output::Device && deviceLost(*sdl(), sound)) closeOutput(sound);
  const bool heldBack = sound.output != Output::Device;
  if (heldBack) openOutput(sound);
  std::vector<SoundRequest> requests;
  {
    std::lock_guard lock(sound.requestMutex);
    requests.swap(sound.waiting);
  }
  if (sound.output != Output::Device) return;
  // Held back by the open, each sound plays once, however often it was asked for: shots held
  // back together would otherwise sound as one loud blast. Sounds that waited only for their
  // conversion, milliseconds, all play.
  std::vector<const SoundRequest*> started;
  for (const SoundRequest& entry : requests) {
    const MixerSamples samples =
        convertedSamples(sound, entry.wav, *parseWav(entry.wav), entry.loop);
    const auto same = [&](const SoundRequest* other) {
      return other->loop == entry.loop && other->wav == entry.wav;
    };
    if (!entry.play || Clock::now() - entry.requested > kLateLimit ||
        (heldBack && std::ranges::any_of(started, same))) {
      continue;
    }
    startPlayback(sound, samples, entry.loop);
    started.push_back(&entry);
  }
}

[[noreturn]] void runWorker(SoundLayer& sound) {
  std::unique_lock lock(sound.requestMutex);
  for (;;) {
    sound.requested.wait(
        lock, [&] { return sound.serveWanted || sound.closeWanted || sound.haltWanted; });
    const bool close = std::exchange(sound.closeWanted, false);
    const bool serve = std::exchange(sound.serveWanted, false) && !close;
    const bool halt = std::exchange(sound.haltWanted, false);
    sound.workerBusySince = Clock::now();
    lock.unlock();
    {
      std::lock_guard sdlLock(sound.sdlMutex);
      if (halt && sound.output == Output::Device) sdl()->Mix_HaltChannel(-1);
      if (close) closeOutput(sound);
      if (serve) serveRequests(sound);
    }
    lock.lock();
    sound.workerBusySince.reset();
    if (close) {
      ++sound.closeCount;
      sound.closed.notify_all();
    }
  }
}

// Hands a request to the worker, which is started at the first one. requestMutex held.
void wakeWorker(SoundLayer& sound) {
  if (!sound.workerStarted) {
    // Detached: the program's end never waits for a worker stuck in a sound server.
    std::thread([&sound] { runWorker(sound); }).detach();
    sound.workerStarted = true;
  }
  sound.requested.notify_one();
}

// The worker is inside SDL and has been for longer than an open may take.
bool workerHung(const SoundLayer& sound) {
  return sound.workerBusySince && Clock::now() - *sound.workerBusySince > kOpenBound;
}

bool deviceReady(const SoundLayer& sound) {
  return sound.output == Output::Device && !deviceLost(*sdl(), sound);
}

// Whether an open is worth asking for: never tried, or failed or lost a while ago. sdlMutex held;
// the retry interval keeps a failing open from following every Ak47 tick.
bool openDue(const SoundLayer& sound) {
  return !deviceReady(sound) &&
         (sound.output == Output::Closed || Clock::now() - sound.lastOpenAttempt >= kRetryInterval);
}

// Asks the worker to open the device unless it is open, and to convert `wav` and play it, or
// only convert it when `play` is false.
void askWorker(SoundLayer& sound, ByteView wav, bool loop, bool play) {
  std::lock_guard lock(sound.requestMutex);
  if (workerHung(sound)) return;
  if (sound.waiting.size() < kMaxWaitingSounds) {
    sound.waiting.push_back({Bytes(wav.begin(), wav.end()), loop, play, Clock::now()});
  }
  sound.serveWanted = true;
  wakeWorker(sound);
}

}  // namespace

void prepareSound(ByteView wav, bool loop) {
  if (!parseWav(wav)) return;
  SoundLayer& sound = layer();
  {
    // Not taken: the worker is at the device, and converts the sound once it is done.
    std::unique_lock sdlLock(sound.sdlMutex, std::try_to_lock);
    if (sdlLock &&
        (deviceReady(sound) ? findConverted(sound, wav, loop) != nullptr : !openDue(sound))) {
      return;
    }
  }
  askWorker(sound, wav, loop, false);
}

bool playSound(ByteView wav, bool loop) {
  if (!parseWav(wav)) return false;
  SoundLayer& sound = layer();
  std::unique_lock sdlLock(sound.sdlMutex, std::try_to_lock);
  if (sdlLock) {
    if (deviceReady(sound)) {
      if (const ConvertedSound* converted = findConverted(sound, wav, loop)) {
        startPlayback(sound, converted->samples, loop);
        return true;
      }
    } else if (!openDue(sound)) {
      return true;
    }
  }
  if (sdlLock) sdlLock.unlock();
  askWorker(sound, wav, loop, true);
  return true;
}

void stopSound() {
  SoundLayer& sound = layer();
  {
    std::lock_guard lock(sound.requestMutex);
    std::erase_if(sound.waiting, [](const SoundRequest& request) { return request.play; });
  }
  std::unique_lock sdlLock(sound.sdlMutex, std::try_to_lock);
  if (sdlLock) {
    if (sound.output != Output::Device) return;
    sdl()->Mix_HaltChannel(-1);
    releaseFinished(sound);
    return;
  }
  // The worker is busy with the device: it halts what it started once it is done.
  std::lock_guard lock(sound.requestMutex);
  sound.haltWanted = true;
  sound.requested.notify_one();
}

void shutdownSound() {
  SoundLayer& sound = layer();
  std::unique_lock lock(sound.requestMutex);
  sound.waiting.clear();
  sound.serveWanted = false;
  // Sound never used: the libraries were never loaded, and are not loaded now.
  if (!sound.workerStarted || workerHung(sound)) return;
  sound.closeWanted = true;
  const unsigned closes = sound.closeCount;
  sound.requested.notify_one();
  // Closing waits for SDL's audio thread, which a sound server that hangs may hold forever.
  sound.closed.wait_for(lock, kCloseBound, [&] { return sound.closeCount != closes; });
}

}  // namespace torvane

namespace torvane {
namespace {

class SdlSoundPlayer final : public SoundPlayer {
 public:
  void prepare(ByteView wav, bool loop) override { prepareSound(wav, loop); }
  bool play(ByteView wav, bool loop) override { return playSound(wav, loop); }
  void stop() override { stopSound(); }
};

}  // namespace

SoundPlayer& sdlSoundPlayer() {
  static SdlSoundPlayer player;
  return player;
}

}  // namespace torvane
