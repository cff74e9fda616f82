/*
 * Tests that the canvas undoes and redoes whole gestures, and that the undo history stays within
 * its byte budget. Each canvas test starts from 300 by 200 noise pixels and draws between
 * beginGesture and endGesture. It then compares pixels before and after undo or redo, and uses the
 * fake host's recorded changes to check that each undo or redo reports one area covering every
 * changed pixel. The budget tests drive UndoHistory directly on a 3840 by 2160 image, in the order
 * beginGesture, aboutToChange with the area about to be written, pixel writes, then endGesture.
 * They check bytes() against the budget and what each undo restores.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "canvas/canvas_surface.h"
#include "canvas/undo_history.h"
#include "unit/canvas/canvas_fixture.h"
#include "unit/canvas/fake_canvas_host.h"
#include "unit/formats/test_pictures.h"

namespace torvane::test {
namespace {

// Text that leaves ink: each line fills its box, a pixel left of and above it as well, as glyphs
// that overhang their origin do.
class InkingHost : public FakeCanvasHost {
 public:
  Rect drawTextLine(RasterImage& image, int x, int y, std::string_view line, const FontSpec* font,
                    Colour colour) override {
    // The base host draws one pixel up and to the left of the asked origin. The box it returns is
    // then grown by one pixel and filled with a fixed colour, so text always changes pixels, even
    // on noise.
    Rect box = FakeCanvasHost::drawTextLine(image, x - 1, y - 1, line, font, colour);
    box.width += 1;
    box.height += 1;
    // The box is cut back to the image's right and bottom edges before the fill, so the row writes
    // stay within each row.
    box.width = std::min(box.width, image.width - box.x);
    box.height = std::min(box.height, image.height - box.y);
    for (int row = box.y; row < box.y + box.height; ++row) {
      std::fill(image.row(row) + box.x, image.row(row) + box.x + box.width, 0xFF123456u);
    }
    return box;
  }
};

// A picture where no two neighbouring pixels are alike, so that no tile is of one colour.
RasterImage noise(int width, int height, std::uint32_t seed) {
  RasterImage image(width, height);
  std::uint32_t state = seed;
  for (std::uint32_t& pixel : image.pixels) {
    // Linear congruential step: the top 24 bits of the state become the RGB and alpha is forced
    // opaque. The same seed always gives the same picture, which is how tests rebuild the captured
    // picture with noise(300, 200, 7).
    state = state * 1664525u + 1013904223u;
    pixel = 0xFF000000u | (state >> 8);
  }
  return image;
}

bool samePixels(const RasterImage& a, const RasterImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// True when `area` holds every pixel that differs between the images.
bool covers(const Rect& area, const RasterImage& a, const RasterImage& b) {
  const Rect diff = differenceBounds(a, b);
  // An empty difference means the images are equal, and then any area covers.
  return diff.empty() ||
         (area.x <= diff.x && area.y <= diff.y && area.x + area.width >= diff.x + diff.width &&
          area.y + area.height >= diff.y + diff.height);
}

class UndoTest : public testing::Test {
 protected:
  void SetUp() override {
    canvas.resize(300, 200);
    // Seed 7 is the picture every test expects back once all gestures are undone.
    canvas.adoptImage(noise(300, 200, 7));
    washPicture = makeBmp(noise(300, 200, 99), 24);
    // The stamp is a 40 by 30 green picture loaded once per test. The wash is a 24-bit BMP of
    // different noise, passed as bytes to setBackground.
    stamp = canvas.loadPicture(makeBmp(RasterImage(40, 30, 0xFF00FF00u), 24));
  }

  // One press-to-release of the program's tools.
  void gesture(const std::function<void()>& draw) {
    canvas.beginGesture();
    draw();
    canvas.endGesture();
  }

  InkingHost host;
  CanvasSurface canvas{host};
  Bytes washPicture;
  PictureId stamp = 0;
};

struct GestureCase {
  const char* name;
  std::function<void(CanvasSurface&, const Bytes& wash, PictureId stamp)> draw;
};

// Each case changes pixels differently. Some reach past the canvas: the roller line runs from x
// -20 to 320, and the stamp at (270, -10) hangs off the right and top edges.
const GestureCase kGestures[] = {
    {"PencilStroke",
     [](CanvasSurface& c, const Bytes&, PictureId) {
       c.setPen(1, 0, MixMode::CopyPen);
       c.drawLine(3, 4, 250, 190);
       c.drawLine(250, 190, 10, 150);
     }},
    {"RollerStrokeOverTheEdge",
     [](CanvasSurface& c, const Bytes&, PictureId) {
       c.setPen(80, 0, MixMode::CopyPen);
       c.drawLine(-20, 100, 320, 60);
     }},
    {"HighlighterOverItself",
     [](CanvasSurface& c, const Bytes&, PictureId) {
       c.setPen(5, 0xFF0000, MixMode::MergePen);
       for (int i = 0; i < 20; ++i) c.drawLine(10 + i, 10, 200 - i, 180);
     }},
    {"Stamp",
     [](CanvasSurface& c, const Bytes&, PictureId stamp) { c.drawPicture(stamp, 270, -10); }},
    {"BurstOfHoles",
     [](CanvasSurface& c, const Bytes&, PictureId stamp) {
       // The % binds before the +, so x is 100 plus (i*7)%23 and y is 80 plus (i*5)%17. For
       // example, i = 5 gives (112, 88).
       for (int i = 0; i < 12; ++i) c.drawPicture(stamp, 100 + i * 7 % 23, 80 + i * 5 % 17, 9, 9);
     }},
    {"TextOfTwoLines",
     [](CanvasSurface& c, const Bytes&, PictureId) { c.writeText(0, 0, "ab\r\ncdefg"); }},
    {"Wash", [](CanvasSurface& c, const Bytes& wash, PictureId) { c.setBackground(wash); }},
};

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class EachGesture : public UndoTest, public testing::WithParamInterface<GestureCase> {};

TEST_P(EachGesture, UndoShowsThePictureBeforeAndRedoTheOneAfter) {
  canvas.setPen(15, 0xFF, MixMode::CopyPen);
  // A first gesture sits below the one under test, so two undos lead back to the captured picture.
  gesture([&] { canvas.drawLine(0, 0, 299, 199); });
  const RasterImage before = canvas.image();
  gesture([&] { GetParam().draw(canvas, washPicture, stamp); });
  const RasterImage after = canvas.image();
  // If a case changed nothing, undo would have nothing to show, so the test stops here.
  ASSERT_FALSE(samePixels(before, after));

  // Cleared so that only the area reported by the undo is counted.
  host.changes.clear();
  ASSERT_TRUE(canvas.undo());
  EXPECT_TRUE(samePixels(canvas.image(), before));
  ASSERT_EQ(host.changes.size(), 1u);
  EXPECT_TRUE(covers(host.changes[0], before, after));

  host.changes.clear();
  ASSERT_TRUE(canvas.redo());
  EXPECT_TRUE(samePixels(canvas.image(), after));
  ASSERT_EQ(host.changes.size(), 1u);
  EXPECT_TRUE(covers(host.changes[0], before, after));
  // After one redo nothing is left to redo.
  EXPECT_FALSE(canvas.redo());

  // Undone twice, the picture is as captured.
  ASSERT_TRUE(canvas.undo());
  ASSERT_TRUE(canvas.undo());
  EXPECT_TRUE(samePixels(canvas.image(), noise(300, 200, 7)));
  EXPECT_FALSE(canvas.undo());
}

INSTANTIATE_TEST_SUITE_P(CanvasUndo, EachGesture, testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

// Strokes, stamps and a background wash inside one gesture: a single undo restores all of them and
// leaves nothing older to undo.
TEST_F(UndoTest, AGestureOfManyChangesIsUndoneAsOne) {
  const RasterImage before = canvas.image();
  gesture([&] {
    canvas.setPen(15, 0, MixMode::CopyPen);
    for (int x = 0; x < 280; x += 10) canvas.drawLine(x, 20, x + 10, 180 - x / 2);
    canvas.drawPicture(stamp, 50, 50);
    canvas.setBackground(washPicture);
    canvas.drawPicture(stamp, 60, 60);
  });
  ASSERT_TRUE(canvas.undo());
  EXPECT_TRUE(samePixels(canvas.image(), before));
  EXPECT_FALSE(canvas.undo());
}

// Recording a gesture after an undo empties the redo side, but the gestures below stay undoable.
TEST_F(UndoTest, ANewGestureAfterAnUndoDropsWhatCouldBeRedone) {
  canvas.setPen(5, 0, MixMode::CopyPen);
  gesture([&] { canvas.drawLine(0, 0, 100, 100); });
  gesture([&] { canvas.drawLine(0, 100, 100, 0); });
  ASSERT_TRUE(canvas.undo());
  gesture([&] { canvas.drawPicture(stamp, 10, 10); });
  EXPECT_FALSE(canvas.redo());
  // The first stroke is still there to undo, below the new one.
  ASSERT_TRUE(canvas.undo());
  ASSERT_TRUE(canvas.undo());
  EXPECT_TRUE(samePixels(canvas.image(), noise(300, 200, 7)));
}

// With a gesture open, undo and redo return false and leave the pixels as drawn. Once the gesture
// ends, it is undoable like any other.
TEST_F(UndoTest, NothingIsUndoneWhileAGestureIsOpen) {
  canvas.setPen(5, 0, MixMode::CopyPen);
  gesture([&] { canvas.drawLine(0, 0, 100, 100); });
  canvas.beginGesture();
  canvas.drawLine(0, 100, 100, 0);
  const RasterImage during = canvas.image();
  EXPECT_FALSE(canvas.undo());
  EXPECT_FALSE(canvas.redo());
  EXPECT_TRUE(samePixels(canvas.image(), during));
  canvas.endGesture();
  ASSERT_TRUE(canvas.undo());
  ASSERT_TRUE(canvas.undo());
  EXPECT_TRUE(samePixels(canvas.image(), noise(300, 200, 7)));
}

TEST_F(UndoTest, AGestureThatChangedNothingKeepsWhatCouldBeRedone) {
  canvas.setPen(5, 0, MixMode::CopyPen);
  gesture([&] { canvas.drawLine(0, 0, 100, 100); });
  ASSERT_TRUE(canvas.undo());
  // The line lies wholly off the canvas, so the gesture changes no pixel and the undone stroke
  // stays redoable.
  gesture([&] { canvas.drawLine(-50, -50, -10, -10); });
  EXPECT_TRUE(canvas.redo());
}

// Both adopting a new picture and resizing empty the history, and the failed undo leaves the
// replacement pixels untouched.
TEST_F(UndoTest, ANewPictureOrSizeForgetsTheGestures) {
  const std::function<void()> replacements[] = {
      [&] { canvas.adoptImage(noise(300, 200, 3)); },
      [&] { canvas.resize(200, 100); },
  };
  for (const auto& replace : replacements) {
    canvas.setPen(5, 0, MixMode::CopyPen);
    gesture([&] { canvas.drawLine(0, 0, 100, 100); });
    replace();
    const RasterImage replaced = canvas.image();
    EXPECT_FALSE(canvas.undo());
    EXPECT_TRUE(samePixels(canvas.image(), replaced));
  }
}

// The history on its own, at the size of a 4K screen.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

TEST(UndoHistoryBudget, TheOldestGesturesGoFirstAndTheRestStillUndo) {
  RasterImage image = noise(kWidth, kHeight, 1);
  UndoHistory history;
  // Full-screen washes of a picture with no flat tile: about 32 MiB each, so two fit.
  for (int i = 0; i < 5; ++i) {
    history.beginGesture(image);
    history.aboutToChange(image, {0, 0, kWidth, kHeight});
    // After gesture i the image is seed 10 + i. With only the last two gestures kept, undo gives
    // seed 13 and then seed 12.
    image = noise(kWidth, kHeight, 10 + i);
    history.endGesture();
    EXPECT_LE(history.bytes(), UndoHistory::kDefaultBudget);
  }
  // Five gestures were recorded and the three oldest were dropped to stay within the budget.
  EXPECT_EQ(history.undoCount(), 2u);
  EXPECT_FALSE(history.undo(image).empty());
  EXPECT_TRUE(samePixels(image, noise(kWidth, kHeight, 13)));
  EXPECT_FALSE(history.undo(image).empty());
  EXPECT_TRUE(samePixels(image, noise(kWidth, kHeight, 12)));
  EXPECT_TRUE(history.undo(image).empty());
}

TEST(UndoHistoryBudget, FiftyRollerStrokesOnABusyPictureAllFit) {
  RasterImage image = noise(kWidth, kHeight, 1);
  const RasterImage captured = image;
  UndoHistory history;
  for (int i = 0; i < 50; ++i) {
    // A stroke of the 80-pixel roller across half the screen, over the strokes before it.
    const int y = 200 + (i % 10) * 170;
    history.beginGesture(image);
    // Each area holds 1920 × 80 × 4 = 614,400 bytes, or 30,720,000 bytes for all 50 if stored
    // uncompacted.
    history.aboutToChange(image, {200, y, 1920, 80});
    for (int row = y; row < y + 80; ++row) std::fill_n(image.row(row) + 200, 1920, 0xFF000000u);
    history.endGesture();
  }
  EXPECT_EQ(history.undoCount(), 50u);
  EXPECT_LE(history.bytes(), UndoHistory::kDefaultBudget);
  // undo returns an empty area once nothing is left, which ends the loop.
  while (!history.undo(image).empty()) {
  }
  EXPECT_TRUE(samePixels(image, captured));
}

TEST(UndoHistoryBudget, AGestureLargerThanTheBudgetLeavesNothingToUndo) {
  RasterImage image = noise(600, 400, 1);
  // The budget is 64 << 10 = 65,536 bytes, while a 600 by 400 area is 960,000 bytes. The gesture
  // is dropped whole rather than kept in part.
  UndoHistory history(64 << 10);
  history.beginGesture(image);
  history.aboutToChange(image, {0, 0, 600, 400});
  image = noise(600, 400, 2);
  history.endGesture();
  EXPECT_EQ(history.undoCount(), 0u);
  EXPECT_EQ(history.bytes(), 0u);
  EXPECT_TRUE(history.undo(image).empty());
  EXPECT_TRUE(samePixels(image, noise(600, 400, 2)));
}

TEST(UndoHistoryBudget, TilesOfOneColourKeepOnePixel) {
  RasterImage image(kWidth, kHeight, 0xFF336699u);
  UndoHistory history;
  history.beginGesture(image);
  history.aboutToChange(image, {0, 0, kWidth, kHeight});
  // Every pixel changes, so the saved area is the whole screen, yet each of its tiles is of one
  // colour.
  std::fill(image.pixels.begin(), image.pixels.end(), 0xFF000000u);
  history.endGesture();
  // 8,160 tiles of one pixel each, not 32 MiB.
  EXPECT_LT(history.bytes(), std::size_t{256} << 10);
  EXPECT_FALSE(history.undo(image).empty());
  EXPECT_TRUE(samePixels(image, RasterImage(kWidth, kHeight, 0xFF336699u)));
}

}  // namespace
}  // namespace torvane::test
