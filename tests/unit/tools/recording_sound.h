#pragma once

#include <vector>

#include "core/bytes.h"
#include "tools/sound_player.h"

namespace torvane::test {

// A sound player that plays nothing and remembers what the tools asked of it, in order.
class RecordingSound : public SoundPlayer {
 public:
  enum class Call { Prepare, Play, Stop };
  struct Request {
    Call call;
    const std::uint8_t* wav = nullptr;  // the start of the asked-for file; nullptr for Stop
    bool loop = false;
    bool operator==(const Request&) const = default;
  };

  void prepare(ByteView wav, bool loop) override {
    requests.push_back({Call::Prepare, wav.data(), loop});
  }
  bool play(ByteView wav, bool loop) override {
    requests.push_back({Call::Play, wav.data(), loop});
    return true;
  }
  void stop() override { requests.push_back({Call::Stop}); }

  std::vector<Request> requests;
};

}  // namespace torvane::test
