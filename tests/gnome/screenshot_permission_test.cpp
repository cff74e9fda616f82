#include <gtest/gtest.h>

#include "gnome/gnome_desktop.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kTab = 0xff09;
constexpr unsigned kReturn = 0xff0d;
constexpr unsigned kEscape = 0xff1b;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};
const std::string kRefusal =
    "torvane: cannot capture the screen: the desktop refused to let Torvane take screenshots.";

const std::string kNoAnswer =
    "torvane: cannot capture the screen: the screenshot portal gave no picture within 30 s.";

std::uint32_t blackInk(std::uint32_t) { return 0x000000; }

// GNOME's question has Deny focused; Tab moves to Allow.
void answerAllow(GnomeSession& session) {
  session.pressKey(kTab);
  session.pressKey(kReturn);
}

TEST(GnomeScreenshot, WithYesStoredTheFrozenPictureIsTheScreenAndABrushStrokeIsExact) {
  GnomeSession session;
  session.storeScreenshotAnswer("yes");
  GnomeDesktop desktop(session);
  TorvaneProcess torvane(kSilent);
  ASSERT_TRUE(desktop.showsFrozenPicture(torvane));

  // The brush is the tool at the start.
  const std::vector<Point> path{{150, 500}, {250, 500}, {350, 520}, {420, 600}, {500, 640}};
  session.drag(path);
  const auto stroke = [&](const Pixels& s) {
    return strokeFollowsPath(s, desktop.reference(), path, 15, blackInk);
  };
  waitUntil([&] { return static_cast<bool>(stroke(session.grabScreen())); }, 3s);
  EXPECT_TRUE(stroke(session.grabScreen()));
  EXPECT_EQ(session.storedScreenshotAnswer(), "yes");
}

TEST(GnomeScreenshot, WithNothingStoredGnomeAsksAndAfterAllowThePictureHoldsNoTraceOfIt) {
  GnomeSession session;
  session.storeScreenshotAnswer("");
  GnomeDesktop desktop(session);
  TorvaneProcess torvane(kSilent);
  ASSERT_TRUE(desktop.showsGnomeQuestion(10s));

  answerAllow(session);
  EXPECT_TRUE(desktop.showsFrozenPicture(torvane));
  EXPECT_EQ(session.storedScreenshotAnswer(), "yes");
}

// After a "no" the program says so at once, without GNOME's question, and leaves the stored
// answer alone until the user chooses.
TEST(GnomeScreenshot, WithNoStoredTheProgramSaysSoAndAskingAgainShowsGnomesQuestion) {
  GnomeSession session;
  session.storeScreenshotAnswer("no");
  GnomeDesktop desktop(session);
  TorvaneProcess torvane(kSilent);
  ASSERT_TRUE(desktop.showsBox(10s)) << torvane.standardError();
  EXPECT_NE(torvane.standardError().find(kRefusal), std::string::npos) << torvane.standardError();
  EXPECT_EQ(session.storedScreenshotAnswer(), "no");

  // "Ask again", the box's default button.
  desktop.clickBox();
  session.pressKey(kReturn);
  ASSERT_TRUE(desktop.showsGnomeQuestion(10s));
  EXPECT_EQ(session.storedScreenshotAnswer(), "");
  answerAllow(session);
  EXPECT_TRUE(desktop.showsFrozenPicture(torvane));
  EXPECT_EQ(session.storedScreenshotAnswer(), "yes");
}

TEST(GnomeScreenshot, WithNoStoredQuittingTheBoxEndsWithAFailureAndKeepsTheAnswer) {
  GnomeSession session;
  session.storeScreenshotAnswer("no");
  GnomeDesktop desktop(session);
  TorvaneProcess torvane(kSilent);
  ASSERT_TRUE(desktop.showsBox(10s)) << torvane.standardError();

  desktop.clickBox();
  session.pressKey(kEscape);
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the box";
  EXPECT_EQ(*exitCode, 3);
  EXPECT_EQ(session.storedScreenshotAnswer(), "no");
}

// GNOME's portal stops waiting for its question after about 25 s and never answers; the question
// stays on the screen, but an answer given then is lost. The program gives up at its bound and
// offers to try again, which brings a fresh question.
TEST(GnomeScreenshot, LeftUnansweredTheProgramOffersToTryAgainAndGnomeAsksAnew) {
  GnomeSession session;
  session.storeScreenshotAnswer("");
  GnomeDesktop desktop(session);
  TorvaneProcess torvane(kSilent);
  ASSERT_TRUE(desktop.showsGnomeQuestion(10s));
  EXPECT_TRUE(
      waitUntil([&] { return torvane.standardError().find(kNoAnswer) != std::string::npos; }, 60s))
      << torvane.standardError();

  // The stale question, answered too late, closes and stores nothing.
  session.pressKey(kEscape);
  ASSERT_TRUE(desktop.showsBox(10s)) << torvane.standardError();
  EXPECT_EQ(session.storedScreenshotAnswer(), "");
  // "Try again", the box's default button.
  desktop.clickBox();
  session.pressKey(kReturn);
  ASSERT_TRUE(desktop.showsGnomeQuestion(10s));
  answerAllow(session);
  EXPECT_TRUE(desktop.showsFrozenPicture(torvane));
}

}  // namespace
}  // namespace torvane::e2e
