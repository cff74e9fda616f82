#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gnome/gnome_desktop.h"
#include "harness/drawn_checks.h"

namespace torvane::e2e {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSilent{{"SDL_AUDIODRIVER", "dummy"}};
const std::string kRefusal =
    "torvane: cannot capture the screen: the desktop refused to let Torvane take screenshots.";

// A question left unanswered: GNOME 43's portal (xdg-desktop-portal 1.16) never answers, so the
// program gives up at its own bound; xdg-desktop-portal 1.17 and later give up after 25 s with a
// refusal that stores nothing, which the program tells from the user's "no".
const std::vector<std::string> kNoAnswer = {
    "torvane: cannot capture the screen: the screenshot portal gave no picture within 30 s.",
    "torvane: cannot capture the screen: the desktop's question whether Torvane may take "
    "screenshots went unanswered."};

// GNOME's question has Deny focused; Tab moves to Allow.
void answerAllow(GnomeSession& session) {
  session.pressKey("Tab");
  session.pressKey("Return");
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
  EXPECT_TRUE(eventually(session, [&](const Pixels& s) {
    return strokeFollowsPath(s, desktop.reference(), path, 15, blackInk);
  }));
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
  session.pressKey("Return");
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
  session.pressKey("Escape");
  const auto exitCode = torvane.waitForExit(10s);
  ASSERT_TRUE(exitCode) << "still running after the box";
  EXPECT_EQ(*exitCode, 3);
  EXPECT_EQ(session.storedScreenshotAnswer(), "no");
}

bool saysOneOf(const TorvaneProcess& torvane, const std::vector<std::string>& reasons) {
  const std::string said = torvane.standardError();
  return std::any_of(reasons.begin(), reasons.end(),
                     [&](const std::string& r) { return said.find(r) != std::string::npos; });
}

// How the user leaves GNOME's first question without allowing: the program's box then offers the
// way back to it, with the question's own answer stored or not.
struct NotAllowed {
  const char* name;
  // Leaves the question without allowing, and waits until the program has given up on it.
  bool (*leave)(GnomeSession&, TorvaneProcess&);
  std::vector<std::string> reasons;
  const char* stored;
};

const NotAllowed kWaysNotToAllow[] = {
    // Deny has the focus; GNOME stores the "no".
    {"Denied",
     [](GnomeSession& session, TorvaneProcess& torvane) {
       session.pressKey("Return");
       return waitUntil([&] { return saysOneOf(torvane, {kRefusal}); }, 10s);
     },
     {kRefusal},
     "no"},
    // GNOME's portal stops waiting for its question after about 25 s; the question stays on the
    // screen, but an answer given then is lost and stores nothing.
    {"LeftUnanswered",
     [](GnomeSession& session, TorvaneProcess& torvane) {
       const bool gaveUp = waitUntil([&] { return saysOneOf(torvane, kNoAnswer); }, 60s);
       session.pressKey("Escape");
       return gaveUp;
     },
     kNoAnswer, ""},
};

class GnomeQuestion : public testing::TestWithParam<NotAllowed> {};

// The box's default button, Ask Again or Try Again, brings GNOME's question back.
TEST_P(GnomeQuestion, NotAllowedTheProgramOffersToAskAgainAndGnomeAsksAnew) {
  const NotAllowed& way = GetParam();
  GnomeSession session;
  session.storeScreenshotAnswer("");
  GnomeDesktop desktop(session);
  TorvaneProcess torvane(kSilent);
  ASSERT_TRUE(desktop.showsGnomeQuestion(10s));

  EXPECT_TRUE(way.leave(session, torvane)) << torvane.standardError();
  ASSERT_TRUE(desktop.showsBox(10s)) << torvane.standardError();
  EXPECT_TRUE(saysOneOf(torvane, way.reasons)) << torvane.standardError();
  EXPECT_EQ(session.storedScreenshotAnswer(), way.stored);

  desktop.clickBox();
  session.pressKey("Return");
  ASSERT_TRUE(desktop.showsGnomeQuestion(10s));
  EXPECT_EQ(session.storedScreenshotAnswer(), "");
  answerAllow(session);
  EXPECT_TRUE(desktop.showsFrozenPicture(torvane));
  EXPECT_EQ(session.storedScreenshotAnswer(), "yes");
}

INSTANTIATE_TEST_SUITE_P(Ways, GnomeQuestion, testing::ValuesIn(kWaysNotToAllow),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace torvane::e2e
