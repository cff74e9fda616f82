#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "assets/assets.h"
#include "sound/recorded_sound.h"
#include "sound/sink_recorder.h"
#include "tools/tool_catalogue.h"
#include "x11/x11_palette_driver.h"

extern char** environ;

namespace torvane::sound {
namespace {

using namespace std::chrono_literals;
using e2e::X11PaletteDriver;
using e2e::XSession;

// Where the tools are used: on the frozen picture, clear of the palette.
constexpr int kAimX = 150;
constexpr int kAimY = 650;

// TORVANE_SOUND_FIGURES=1 prints what the suite measures: onsets beside paplay's, levels,
// correlations, the stop after release and dropouts. Dropouts are counted, not failed: a busy
// machine can starve any sound server; levels and correlations are taken with them cut out.
bool printFigures() { return std::getenv("TORVANE_SOUND_FIGURES") != nullptr; }

// TORVANE_SOUND_RECORDINGS=DIR keeps what the suite heard of each tool, from the press on, as
// DIR/NAME.raw: mono, signed 16-bit, 44.1 kHz; `play -r 44100 -e signed -b 16 -c 1 NAME.raw`.
void keepRecording(const char* name, const std::vector<std::int16_t>& samples, std::size_t from) {
  const char* folder = std::getenv("TORVANE_SOUND_RECORDINGS");
  if (!folder || from > samples.size()) return;
  std::ofstream out(std::string(folder) + "/" + name + ".raw", std::ios::binary);
  out.write(reinterpret_cast<const char*>(samples.data() + from),
            static_cast<std::streamsize>((samples.size() - from) * sizeof(std::int16_t)));
}

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::size_t samplesFor(std::chrono::milliseconds d) {
  return static_cast<std::size_t>(d.count()) * kRate / 1000;
}

// How a tool makes its sound: on release after a click, at the first tick of a held Ak47, or
// looping from the press while Flame is held.
enum class Gesture { Click, Burst, Hold };

struct ToolSound {
  const char* name;
  int tool;
  ByteView wav;
  const char* file;
  Gesture gesture;
};

const ToolSound kToolSounds[] = {
    {"Bucket", Bucket, kSoundWash, "sound_wash.wav", Gesture::Click},
    {"Stamp", Stamp, kSoundStamp, "sound_stamp.wav", Gesture::Click},
    {"Laser", Laser, kSoundLaser, "sound_laser.wav", Gesture::Click},
    {"Ak47", Ak47, kSoundShot, "sound_shot.wav", Gesture::Burst},
    {"Flame", Flame, kSoundFlame, "sound_flame.wav", Gesture::Hold},
};

// Shots follow each other every 70 ms, or closer after a late tick: the first one is compared
// alone, before the next can begin.
constexpr auto kFirstShotAlone = 40ms;
constexpr auto kFlameHeld = 1500ms;

// The recording goes quiet for a while: the sounds before have ended.
void waitForQuiet(const SinkRecorder& recorder) {
  e2e::waitUntil(
      [&] {
        const std::vector<std::int16_t> samples = recorder.samples();
        const auto last = lastLoud(samples);
        return !last || samples.size() - *last > samplesFor(200ms);
      },
      5s);
}

// What the suite found of one use of a tool.
struct Heard {
  Clock::time_point trigger;  // the input that starts the sound
  Clock::time_point release;
  std::optional<Match> match;
  std::vector<std::int16_t> recording;
  std::size_t pressed = 0;  // the recording's index at the press
};

Heard useTool(XSession& x, const SinkRecorder& recorder, const ToolSound& c,
              const std::vector<double>& reference) {
  Heard heard;
  x.moveMouse(kAimX, kAimY);
  XSession::pause(50ms);
  const std::size_t from = recorder.indexAt(Clock::now());
  heard.pressed = from;
  const Clock::time_point press = Clock::now();
  x.pressButton();
  XSession::pause(c.gesture == Gesture::Click   ? 30ms
                  : c.gesture == Gesture::Burst ? 100ms
                                                : kFlameHeld);
  heard.release = Clock::now();
  x.releaseButton();
  heard.trigger = c.gesture == Gesture::Click ? heard.release : press;
  const auto length = std::chrono::milliseconds(reference.size() * 1000 / kRate);
  XSession::pause(c.gesture == Gesture::Hold ? 800ms : length + 600ms);
  heard.recording = recorder.samples();

  std::vector<double> expected = reference;
  std::size_t compared = 0;
  if (c.gesture == Gesture::Burst) compared = samplesFor(kFirstShotAlone);
  if (c.gesture == Gesture::Hold) {
    // The loop over the time it was surely held: from the first press sample to well before the
    // release.
    while (expected.size() < samplesFor(kFlameHeld)) {
      expected.insert(expected.end(), reference.begin(), reference.end());
    }
    compared = samplesFor(kFlameHeld - 500ms);
  }
  heard.match = findSound(heard.recording, from, expected, compared);
  return heard;
}

std::string soundFile(const char* name) {
  return std::string(TORVANE_SOURCE_DIR) + "/src/assets/files/" + name;
}

// The floor any client pays: paplay started at `start`, heard at its first sample.
std::optional<double> paplayOnset(const SinkRecorder& recorder, const ToolSound& c,
                                  const std::vector<double>& reference) {
  waitForQuiet(recorder);
  const std::string file = soundFile(c.file);
  const std::size_t from = recorder.indexAt(Clock::now());
  char* argv[] = {const_cast<char*>("paplay"), const_cast<char*>(file.c_str()), nullptr};
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, "paplay", nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  waitpid(pid, nullptr, 0);
  XSession::pause(300ms);
  const auto match = findSound(recorder.samples(), from, reference);
  if (!match) return std::nullopt;
  return milliseconds(recorder.timeOf(match->onset) - start);
}

class SoundOnPipeWire : public ::testing::Test {
 protected:
  XSession x_;
};

TEST_F(SoundOnPipeWire, EveryToolIsHeardAsItsSoundAtOnce) {
  X11PaletteDriver driver(x_);
  auto recorder = std::make_unique<SinkRecorder>();
  ASSERT_TRUE(recorder->waitUntilRecording(5s)) << "the sink's monitor records nothing";
  bool first = true;
  for (const ToolSound& c : kToolSounds) {
    SCOPED_TRACE(c.name);
    const std::vector<double> reference = referenceSamples(c.wav);
    driver.selectTool(c.tool);
    waitForQuiet(*recorder);
    const Heard heard = useTool(x_, *recorder, c, reference);
    keepRecording(c.name, heard.recording, heard.pressed);
    ASSERT_TRUE(heard.match) << "not heard";
    const Match& m = *heard.match;
    const double onset = milliseconds(recorder->timeOf(m.onset) - heard.trigger);
    EXPECT_LE(onset, 300);
    EXPECT_NEAR(m.rmsRatio, 1, 0.05);
    if (c.gesture != Gesture::Hold) {
      EXPECT_GE(m.correlation, 0.9);
    }
    double stop = 0;
    if (c.gesture == Gesture::Hold) {
      const auto last = lastLoud(heard.recording);
      ASSERT_TRUE(last);
      stop = milliseconds(recorder->timeOf(*last) - heard.release);
      EXPECT_LE(stop, 250) << "the flame went on after the release";
    }
    if (printFigures()) {
      const auto floor = paplayOnset(*recorder, c, reference);
      std::printf(
          "figures: %-6s %-5s onset %6.1f ms  paplay %6.1f ms  rms %.3f  corr %.3f  "
          "dropouts %d",
          c.name, first ? "first" : "later", onset, floor.value_or(-1), m.rmsRatio, m.correlation,
          m.dropouts);
      if (c.gesture == Gesture::Hold) std::printf("  stop after release %.1f ms", stop);
      std::printf("\n");
    }
    first = false;
  }
  // Later presses of the same tool, the case of every sound after the first.
  for (const ToolSound& c : {kToolSounds[0], kToolSounds[1]}) {
    SCOPED_TRACE(c.name);
    const std::vector<double> reference = referenceSamples(c.wav);
    driver.selectTool(c.tool);
    waitForQuiet(*recorder);
    const Heard heard = useTool(x_, *recorder, c, reference);
    ASSERT_TRUE(heard.match) << "not heard";
    const double onset = milliseconds(recorder->timeOf(heard.match->onset) - heard.trigger);
    EXPECT_LE(onset, 300);
    if (printFigures()) {
      std::printf("figures: %-6s again onset %6.1f ms  dropouts %d\n", c.name, onset,
                  heard.match->dropouts);
    }
  }
}

TEST_F(SoundOnPipeWire, SoundComesBackAfterTheServerRestarts) {
  X11PaletteDriver driver(x_);
  const ToolSound& bucket = kToolSounds[0];
  const std::vector<double> reference = referenceSamples(bucket.wav);
  driver.selectTool(bucket.tool);
  auto recorder = std::make_unique<SinkRecorder>();
  ASSERT_TRUE(recorder->waitUntilRecording(5s));
  ASSERT_TRUE(useTool(x_, *recorder, bucket, reference).match) << "not heard before the restart";

  recorder.reset();
  const std::string restart = std::string(std::getenv("TORVANE_WITH_PIPEWIRE")) + " --restart";
  ASSERT_EQ(std::system(restart.c_str()), 0);
  recorder = std::make_unique<SinkRecorder>();
  ASSERT_TRUE(recorder->waitUntilRecording(5s));
  const Heard heard = useTool(x_, *recorder, bucket, reference);
  ASSERT_TRUE(heard.match) << "the next sound after the restart was not heard";
  EXPECT_NEAR(heard.match->rmsRatio, 1, 0.05);
  if (printFigures()) {
    std::printf("figures: after restart onset %.1f ms\n",
                milliseconds(recorder->timeOf(heard.match->onset) - heard.trigger));
  }
}

// Whether process `pid` has the sound library mapped.
bool soundLibraryLoaded(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("libSDL2") != std::string::npos;
}

// The sound library and the device cost several megabytes: a user who only draws never pays for
// them, and choosing a tool that sounds opens the device before its first press.
TEST_F(SoundOnPipeWire, OpensWhenAToolThatSoundsIsChosen) {
  X11PaletteDriver driver(x_);
  const pid_t pid = driver.process().pid();
  x_.moveMouse(kAimX, kAimY);
  x_.pressButton();
  x_.moveMouse(kAimX + 100, kAimY);
  x_.releaseButton();
  driver.selectTool(Highlighter);
  XSession::pause(500ms);
  EXPECT_FALSE(soundLibraryLoaded(pid)) << "sound loaded though no tool that sounds was chosen";
  driver.selectTool(Laser);
  EXPECT_TRUE(e2e::waitUntil([&] { return soundLibraryLoaded(pid); }, 5s));
}

// Clicks a tab the palette does not show and waits for the palette to draw that page.
bool paletteAnswers(XSession& x, X11PaletteDriver& driver, int page,
                    std::chrono::milliseconds bound) {
  const e2e::WindowInfo p = driver.palette();
  const e2e::Pixels before = x.grabArea(p.x, p.y, p.width, p.height);
  const auto [tabX, tabY] = driver.tabControlPoint(page == 0 ? 36 : 166, 10);
  x.click(tabX, tabY);
  return e2e::waitUntil([&] { return x.grabArea(p.x, p.y, p.width, p.height).data != before.data; },
                        bound);
}

// The pulse server of the session, the last server with-pipewire.sh started.
pid_t pulseServer() {
  std::ifstream pids(std::string(std::getenv("TORVANE_SOUND_SESSION")) + "/pids");
  pid_t pid = -1;
  for (pid_t next; pids >> next;) pid = next;
  return pid;
}

// The server stops answering while the program plays: its audio thread hangs in the server's
// connection, and the program still answers and ends on SIGTERM.
TEST_F(SoundOnPipeWire, ServerThatHangsHoldsNothingUp) {
  X11PaletteDriver driver(x_);
  driver.selectTool(Bucket);
  x_.click(kAimX, kAimY);
  XSession::pause(300ms);
  const pid_t server = pulseServer();
  ASSERT_GT(server, 0);
  ASSERT_EQ(kill(server, SIGSTOP), 0);
  XSession::pause(300ms);
  x_.click(kAimX, kAimY);
  XSession::pause(300ms);
  const bool answered = paletteAnswers(x_, driver, 0, 200ms);
  const int signalled = kill(driver.process().pid(), SIGTERM);
  const auto exitCode = driver.process().waitForExit(1s);
  kill(server, SIGCONT);
  EXPECT_TRUE(answered) << "the palette froze after a sound";
  ASSERT_EQ(signalled, 0);
  ASSERT_TRUE(exitCode) << "still running a second after SIGTERM";
  EXPECT_EQ(*exitCode, 0) << driver.process().standardError();
}

// pipewire and pipewire-pulse run, but no session manager links any stream: opening a device
// never ends.
TEST(SoundWithoutSessionManager, PaletteAnswersAndTermEndsTheProgram) {
  XSession x;
  X11PaletteDriver driver(x);
  driver.selectTool(Bucket);
  x.click(kAimX, kAimY);
  XSession::pause(300ms);
  EXPECT_TRUE(paletteAnswers(x, driver, 0, 200ms)) << "the palette froze after a sound";
  EXPECT_TRUE(paletteAnswers(x, driver, 2, 200ms)) << "the palette froze after a sound";
  ASSERT_EQ(kill(driver.process().pid(), SIGTERM), 0);
  const auto exitCode = driver.process().waitForExit(1s);
  ASSERT_TRUE(exitCode) << "still running a second after SIGTERM";
  EXPECT_EQ(*exitCode, 0) << driver.process().standardError();
}

// No sound server at all: the program stays silent, also on stderr, while every tool sounds and
// the retries come and go.
TEST(SoundWithoutServer, SaysAtMostOneLineOnStandardError) {
  XSession x;
  X11PaletteDriver driver(x);
  for (const ToolSound& c : kToolSounds) {
    driver.selectTool(c.tool);
    x.moveMouse(kAimX, kAimY);
    x.pressButton();
    XSession::pause(c.gesture == Gesture::Click ? 30ms : 300ms);
    x.releaseButton();
    // Past the pause between two attempts to open the device.
    XSession::pause(1100ms);
  }
  ASSERT_EQ(kill(driver.process().pid(), SIGTERM), 0);
  const auto exitCode = driver.process().waitForExit(1s);
  ASSERT_TRUE(exitCode) << "still running a second after SIGTERM";
  EXPECT_EQ(*exitCode, 0);
  const std::string errors = driver.process().standardError();
  EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
}  // namespace torvane::sound
