#include "sound/sdl_sound.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "formats/wav_file.h"
#include "sound/audio_device.h"
#include "sound/converted_sounds.h"
#include "sound/sample_conversion.h"
#include "sound/sdl_library.h"
#include "sound/sound_worker.h"
#include "system/mutex.h"

namespace torvane {
namespace {

// A sound requested while the device opens plays when it is open, unless it has waited this long:
// reopening after a server restart takes about 0.2 s, more on a busy machine, and a late sound
// still tells that sound works again; later than this it belongs to no click any more.
constexpr auto kLateLimit = std::chrono::seconds(1);

// The device and the conversions to its format, behind one lock, and the worker. The worker holds
// the lock while it opens or closes the device, which may take seconds or never end when the sound
// server misbehaves; the caller's thread only ever tries it, and hands its sound to the worker when
// it is taken or the sound still needs converting. The worker's round takes the worker's own lock
// inside this one, never the other way round.
class SdlSound {
 public:
  SdlSound() : worker_([this](const WorkerRound& round) { runRound(round); }) {}

  void prepare(ByteView wav, bool loop) EXCLUDES(mutex_);
  void play(ByteView wav, bool loop) EXCLUDES(mutex_);
  void stop() EXCLUDES(mutex_);
  void shutdown() { worker_.closeDevice(); }

 private:
  // Whether the sound needs nothing more: converted for the open device, or no open due.
  bool preparedAlready(ByteView wav, bool loop) REQUIRES(mutex_);
  // Plays a converted sound on the open device, or drops it while no open is due; false when the
  // worker has to open the device or convert the sound first.
  bool playedAtOnce(ByteView wav, bool loop) REQUIRES(mutex_);
  void runRound(const WorkerRound& round) EXCLUDES(mutex_);
  void closeDevice() REQUIRES(mutex_);
  // Opens the device unless it is open, then converts what was asked for and plays what waited.
  void serve() REQUIRES(mutex_);
  // Converts on a miss, which takes milliseconds: only the worker calls it.
  MixerSamples convertedSamples(ByteView wav, bool loop) REQUIRES(mutex_);

  Mutex mutex_;
  AudioDevice device_ GUARDED_BY(mutex_);
  ConvertedSounds converted_ GUARDED_BY(mutex_);
  SoundWorker worker_;
};

void SdlSound::prepare(ByteView wav, bool loop) {
  // Not taken: the worker is at the device, and converts the sound once it is done.
  if (mutex_.tryLock()) {
    const bool prepared = preparedAlready(wav, loop);
    mutex_.unlock();
    if (prepared) return;
  }
  worker_.ask(wav, loop, false);
}

void SdlSound::play(ByteView wav, bool loop) {
  if (mutex_.tryLock()) {
    const bool played = playedAtOnce(wav, loop);
    mutex_.unlock();
    if (played) return;
  }
  worker_.ask(wav, loop, true);
}

void SdlSound::stop() {
  worker_.forgetWaitingPlays();
  if (mutex_.tryLock()) {
    if (device_.isOpen()) device_.halt();
    mutex_.unlock();
    return;
  }
  // The worker is busy with the device: it halts what it started once it is done.
  worker_.askHalt();
}

bool SdlSound::preparedAlready(ByteView wav, bool loop) {
  return device_.ready() ? converted_.find(wav, loop).has_value() : !device_.openDue();
}

bool SdlSound::playedAtOnce(ByteView wav, bool loop) {
  if (!device_.ready()) return !device_.openDue();
  std::optional<MixerSamples> samples = converted_.find(wav, loop);
  if (!samples) return false;
  device_.play(std::move(*samples), loop);
  return true;
}

void SdlSound::runRound(const WorkerRound& round) {
  MutexLock lock(mutex_);
  if (round.halt && device_.isOpen()) device_.halt();
  if (round.close) closeDevice();
  if (round.serve) serve();
}

void SdlSound::closeDevice() {
  device_.close();
  // Conversions follow the device's format, which the next open may change.
  converted_.clear();
}

void SdlSound::serve() {
  if (device_.isOpen() && device_.lost()) closeDevice();
  const bool heldBack = !device_.isOpen();
  if (heldBack) device_.open();
  const std::vector<SoundRequest> requests = worker_.takeRequests();
  if (!device_.isOpen()) return;
  // Held back by the open, each sound plays once, however often it was asked for: shots held
  // back together would otherwise sound as one loud blast. Sounds that waited only for their
  // conversion, milliseconds, all play.
  std::vector<const SoundRequest*> started;
  for (const SoundRequest& entry : requests) {
    MixerSamples samples = convertedSamples(entry.wav, entry.loop);
    const auto same = [&](const SoundRequest* other) {
      return other->loop == entry.loop && other->wav == entry.wav;
    };
    if (!entry.play || std::chrono::steady_clock::now() - entry.requested > kLateLimit ||
        (heldBack && std::ranges::any_of(started, same))) {
      continue;
    }
    device_.play(std::move(samples), entry.loop);
    started.push_back(&entry);
  }
}

MixerSamples SdlSound::convertedSamples(ByteView wav, bool loop) {
  if (std::optional<MixerSamples> hit = converted_.find(wav, loop)) return *hit;
  const std::optional<MixerFormat>& format = device_.format();
  MixerSamples samples = format ? convertForMixer(*sdlLibrary(), wav, loop, *format) : nullptr;
  converted_.add(wav, loop, samples);
  return samples;
}

// Never destroyed: a worker abandoned inside a hung sound server may still reach it at exit.
SdlSound& sdlSound() {
  static SdlSound* const instance = new SdlSound;
  return *instance;
}

class SdlSoundPlayer final : public SoundPlayer {
 public:
  void prepare(ByteView wav, bool loop) override { prepareSound(wav, loop); }
  bool play(ByteView wav, bool loop) override { return playSound(wav, loop); }
  void stop() override { stopSound(); }
};

}  // namespace

void prepareSound(ByteView wav, bool loop) {
  if (parseWav(wav)) sdlSound().prepare(wav, loop);
}

bool playSound(ByteView wav, bool loop) {
  if (!parseWav(wav)) return false;
  sdlSound().play(wav, loop);
  return true;
}

void stopSound() { sdlSound().stop(); }

void shutdownSound() { sdlSound().shutdown(); }

SoundPlayer& sdlSoundPlayer() {
  static SdlSoundPlayer player;
  return player;
}

}  // namespace torvane
