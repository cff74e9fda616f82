#include <gtest/gtest.h>

#include <vector>

#include "assets/assets.h"
#include "tools/tool_catalogue.h"
#include "unit/tools/gesture_fixture.h"

namespace torvane {
namespace {

using namespace test;
using ToolSounds = GestureFixture;
using Call = RecordingSound::Call;
using Requests = std::vector<RecordingSound::Request>;

// When a tool's sound plays: once at the release, once at each tick of the effect timer, or
// looping from the press until the release stops it.
enum class SoundsOn { Release, Tick, WhileHeld };

struct ToolSound {
  ToolId tool;
  const ByteView* wav;
  SoundsOn on;
};

// The tools that sound; every other tool asks nothing of the sound.
constexpr ToolSound kToolSounds[] = {
    {Bucket, &kSoundWash, SoundsOn::Release},   {Stamp, &kSoundStamp, SoundsOn::Release},
    {Ak47, &kSoundShot, SoundsOn::Tick},        {Laser, &kSoundLaser, SoundsOn::Release},
    {Flame, &kSoundFlame, SoundsOn::WhileHeld},
};

const ToolSound* soundOf(ToolId tool) {
  for (const ToolSound& s : kToolSounds) {
    if (s.tool == tool) return &s;
  }
  return nullptr;
}

// What each step of a gesture asks: select, press, two ticks, release, right release. The
// dialogs of the right release are cancelled.
TEST_F(ToolSounds, EachToolPreparesItsSoundWhenSelectedAndPlaysItAtItsGesture) {
  for (const Tool& tool : allTools()) {
    SCOPED_TRACE(tool.name);
    const ToolSound* expected = soundOf(tool.id);
    Requests selected, pressed, ticked, released;
    if (expected) {
      const std::uint8_t* wav = expected->wav->data();
      const bool loops = expected->on == SoundsOn::WhileHeld;
      selected = {{Call::Prepare, wav, loops}};
      switch (expected->on) {
        case SoundsOn::Release:
          released = {{Call::Play, wav, false}};
          break;
        case SoundsOn::Tick:
          ticked = {{Call::Play, wav, false}, {Call::Play, wav, false}};
          break;
        case SoundsOn::WhileHeld:
          pressed = {{Call::Play, wav, true}};
          released = {{Call::Stop}};
          break;
      }
    }

    sound.requests.clear();
    select(tool.id);
    EXPECT_EQ(sound.requests, selected) << "selected";
    sound.requests.clear();
    handlers.leftPress(100, 100);
    EXPECT_EQ(sound.requests, pressed) << "pressed";
    sound.requests.clear();
    handlers.effectTick();
    handlers.effectTick();
    EXPECT_EQ(sound.requests, ticked) << "ticked";
    sound.requests.clear();
    handlers.leftRelease(100, 100);
    EXPECT_EQ(sound.requests, released) << "released";
    sound.requests.clear();
    handlers.rightRelease(100, 100);
    EXPECT_EQ(sound.requests, Requests{}) << "right release";
  }
}

TEST_F(ToolSounds, TheCustomStampSoundsAsTheRandomOneDoes) {
  select(Stamp);
  dialogs.paths = {std::string("/nonexistent/picture.bmp")};
  handlers.rightRelease(0, 0);
  ASSERT_TRUE(handlers.state().customStampPending);
  sound.requests.clear();
  handlers.leftPress(10, 10);
  handlers.leftRelease(10, 10);
  EXPECT_EQ(sound.requests, (Requests{{Call::Play, kSoundStamp.data(), false}}));
}

}  // namespace
}  // namespace torvane
