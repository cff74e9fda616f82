#include "sound/converted_sounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace torvane {
namespace {

Bytes wavNumbered(int n) { return Bytes{'W', static_cast<std::uint8_t>(n)}; }

MixerSamples samplesNumbered(int n) {
  return std::make_shared<std::vector<Uint8>>(1, static_cast<Uint8>(n));
}

// A sound is found by its bytes and loop flag; one the device could not play is found too, with
// null samples, so that it is not converted again at every press.
TEST(ConvertedSounds, FindsBySoundAndLoopAndKeepsUnplayableOnes) {
  ConvertedSounds sounds;
  sounds.add(wavNumbered(1), false, samplesNumbered(1));
  sounds.add(wavNumbered(1), true, samplesNumbered(2));
  sounds.add(wavNumbered(2), false, nullptr);

  const auto once = sounds.find(wavNumbered(1), false);
  const auto looped = sounds.find(wavNumbered(1), true);
  ASSERT_TRUE(once && looped);
  EXPECT_EQ((**once)[0], 1);
  EXPECT_EQ((**looped)[0], 2);
  const auto unplayable = sounds.find(wavNumbered(2), false);
  ASSERT_TRUE(unplayable);
  EXPECT_EQ(*unplayable, nullptr);
  EXPECT_FALSE(sounds.find(wavNumbered(2), true));
  EXPECT_FALSE(sounds.find(Bytes{'W'}, false)) << "a prefix of a kept sound";

  sounds.clear();
  EXPECT_FALSE(sounds.find(wavNumbered(1), false));
}

// The least recently used sound goes first, so the sounds in use stay however many others pass.
TEST(ConvertedSounds, ForgetsTheLeastRecentlyUsedBeyondEight) {
  ConvertedSounds sounds;
  for (int n = 0; n < 8; ++n) sounds.add(wavNumbered(n), false, samplesNumbered(n));
  ASSERT_TRUE(sounds.find(wavNumbered(0), false));  // now the most recent
  sounds.add(wavNumbered(8), false, samplesNumbered(8));
  EXPECT_TRUE(sounds.find(wavNumbered(0), false));
  EXPECT_FALSE(sounds.find(wavNumbered(1), false));
  for (int n = 2; n <= 8; ++n) EXPECT_TRUE(sounds.find(wavNumbered(n), false)) << n;
}

}  // namespace
}  // namespace torvane
