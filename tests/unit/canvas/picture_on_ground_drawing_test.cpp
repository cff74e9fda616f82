#include <gtest/gtest.h>

#include "formats/gif_decoder.h"
#include "unit/canvas/canvas_fixture.h"
#include "unit/formats/test_encoders.h"

namespace torvane {
namespace {

struct Placement {
  const char* name;
  int left, top;
  std::optional<int> width, height;
  PictureMode mode;
};

// A GIF keeps only its image and the screen's colour around it; drawn, it leaves exactly what the
// whole screen, decoded pixel by pixel, leaves: at its own size, scaled, clipped and in each mode.
TEST(PictureOnGroundDrawing, DrawsAsTheWholePictureWould) {
  test::GifSpec spec;
  spec.screenWidth = 30;
  spec.screenHeight = 20;
  spec.background = 1;
  test::GifFrame frame{12, 5, 6, 4, false, {}};
  for (int y = 0; y < 4; ++y) {
    frame.rows.push_back({0, 2, 3, static_cast<GifPixelType>(y % 4), 2, 0});
  }
  spec.frames.push_back(frame);
  const Bytes gif = test::encodeGif(spec);
  const auto whole = decodeGif(gif);
  ASSERT_TRUE(whole);
  const Bytes bmp = test::makeBmp(*whole, 24);

  const Placement placements[] = {
      {"own size", 3, 4, std::nullopt, std::nullopt, PictureOp::Copy},
      {"enlarged", -5, 2, 71, 33, PictureOp::Copy},
      {"shrunk", 10, 10, 13, 7, PictureOp::Xor},
      {"over every edge", -20, -9, std::nullopt, std::nullopt, PictureOp::And},
      {"keyed on the screen's colour, red", 1, 1, 40, 30, ColourKey{0x0000FF}},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    FakeCanvasHost groundHost, wholeHost;
    CanvasSurface ground(groundHost), reference(wholeHost);
    for (CanvasSurface* canvas : {&ground, &reference}) {
      canvas->resize(40, 30);
      canvas->adoptImage(RasterImage(40, 30, 0xFF336699u));
    }
    ground.drawPicture(ground.loadPicture(gif), p.left, p.top, p.width, p.height, p.mode);
    reference.drawPicture(reference.loadPicture(bmp), p.left, p.top, p.width, p.height, p.mode);
    EXPECT_EQ(ground.image().pixels, reference.image().pixels);
  }
}

}  // namespace
}  // namespace torvane
