#include "capture/wayland/portal_picture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace torvane {
namespace {

TEST(PortalRequestPath, IsTheSenderWithoutColonAndDotsFollowedByTheToken) {
  EXPECT_EQ(portalRequestPath(":1.42", "torvane_7_0"),
            "/org/freedesktop/portal/desktop/request/1_42/torvane_7_0");
  EXPECT_EQ(portalRequestPath(":1.2.3", "t"), "/org/freedesktop/portal/desktop/request/1_2_3/t");
}

struct LocateCase {
  const char* what;
  int pictureWidth;
  int pictureHeight;
  std::vector<LogicalScreen> screens;  // primary first
  Rect area;
  ScreenSize size;
};

void PrintTo(const LocateCase& c, std::ostream* os) { *os << c.what; }

class LocatePrimary : public testing::TestWithParam<LocateCase> {};

TEST_P(LocatePrimary, FindsThePrimaryScreensPixels) {
  const LocateCase& c = GetParam();
  const PrimaryInPicture found = locatePrimaryInPicture(c.pictureWidth, c.pictureHeight, c.screens);
  EXPECT_EQ(found.area.x, c.area.x);
  EXPECT_EQ(found.area.y, c.area.y);
  EXPECT_EQ(found.area.width, c.area.width);
  EXPECT_EQ(found.area.height, c.area.height);
  EXPECT_EQ(found.size.width, c.size.width);
  EXPECT_EQ(found.size.height, c.size.height);
}

INSTANTIATE_TEST_SUITE_P(
    All, LocatePrimary,
    testing::Values(
        LocateCase{"OnlyThePrimary",
                   1920,
                   1080,
                   {{0, 0, 1920, 1080, 1}},
                   {0, 0, 1920, 1080},
                   {1920, 1080}},
        LocateCase{"PrimaryAtScaleTwo",
                   2048,
                   1536,
                   {{0, 0, 1024, 768, 2}},
                   {0, 0, 2048, 1536},
                   {2048, 1536}},
        LocateCase{"ScreensUnknown", 640, 480, {}, {0, 0, 640, 480}, {640, 480}},
        // Two screens side by side, the primary on the right and lower; the desktop's top left is
        // the other screen's corner, not (0, 0).
        LocateCase{"PrimaryRightOfAnother",
                   2560,
                   820,
                   {{800, 100, 1280, 720, 1}, {-480, 0, 1280, 600, 1}},
                   {1280, 100, 1280, 720},
                   {1280, 720}},
        // The desktop pictured at the highest scale: the primary's pixels are already physical.
        LocateCase{"MixedScalesPrimaryDoubled",
                   3648,
                   1536,
                   {{0, 0, 1024, 768, 2}, {1024, 100, 800, 600, 1}},
                   {0, 0, 2048, 1536},
                   {2048, 1536}},
        // The desktop pictured at scale 1 while the primary is at 2: the area is taken and must
        // be scaled up to the primary's physical size.
        LocateCase{"MixedScalesPictureAtOne",
                   1824,
                   768,
                   {{0, 0, 1024, 768, 2}, {1024, 100, 800, 600, 1}},
                   {0, 0, 1024, 768},
                   {2048, 1536}},
        LocateCase{"FractionalScale",
                   2880 + 1280,
                   1620,
                   {{0, 0, 1920, 1080, 1.5}, {1920, 0, 853, 1080, 1.5}},
                   {0, 0, 2880, 1620},
                   {2880, 1620}},
        // A picture whose shape is not the desktop's: nothing sure to cut, so it is kept whole.
        LocateCase{"ShapeMismatch",
                   1000,
                   1000,
                   {{0, 0, 1280, 720, 1}, {1280, 0, 800, 600, 1}},
                   {0, 0, 1000, 1000},
                   {1000, 1000}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace torvane
