#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "assets/assets.h"
#include "generated_file_match.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;

Bytes readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The committed files must be what the sources and the generator make, so that nobody edits a
// generated file by hand or forgets to regenerate after changing a drawing or a sound.
TEST(AssetGenerator, ReproducesTheCommittedFiles) {
#ifndef TORVANE_ASSETGEN
  GTEST_SKIP() << "generator not built";
#else
  const fs::path out =
      fs::temp_directory_path() / ("torvane-assetgen-" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = std::string("\"") + TORVANE_ASSETGEN + "\" \"" + TORVANE_SOURCE_DIR +
                              "\" \"" + out.string() + "\" 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const fs::path committed = fs::path(TORVANE_SOURCE_DIR) / "src/assets/files";
  const fs::path produced = out / "src/assets/files";
  ASSERT_EQ(namesIn(produced), namesIn(committed));
  for (const std::string& name : namesIn(committed)) {
    EXPECT_EQ(
        test::generatedFileMismatch(name, readAll(committed / name), readAll(produced / name)), "")
        << name;
  }
  fs::remove_all(out);
#endif
}

// The comparison forgives what another processor's rounding and another toolkit release's edge
// coverage do, and not a drawing that changed.
struct EditRow {
  const char* what;
  const char* name;
  ByteView file;
  std::size_t at;  // byte offset of the edit
  int delta;
  bool matches;
};

// A cursor holds its header, then blue, green, red and alpha of each pixel from the bottom row up,
// then the mask. Brush pixel 249 is opaque grey, 801 about 60 % opaque, 0 transparent.
constexpr std::size_t kCursorPixels = 22 + 40;
constexpr std::size_t kCursorMask = kCursorPixels + 32 * 32 * 4;
constexpr std::size_t kGreen = 1, kAlpha = 3;
// Toolbar pixel 260 lies inside the camera's body, away from its edges.
constexpr std::size_t kToolbarFlat = 40 + 260 * 4;
// Stamps are 50 x 50 with rows of 152 bytes; (25, 24) lies inside the red sign.
constexpr std::size_t kStampInside = 54 + 25 * 152 + 25 * 3;

const EditRow kEdits[] = {
    {"one unit of an opaque pixel", "cursor_brush.cur", kCursorBrush,
     kCursorPixels + 249 * 4 + kGreen, 1, true},
    {"one unit of alpha", "cursor_brush.cur", kCursorBrush, kCursorPixels + 801 * 4 + kAlpha, -1,
     true},
    {"ten units of a pixel on an edge, as another rasteriser draws it", "cursor_brush.cur",
     kCursorBrush, kCursorPixels + 801 * 4 + kGreen, 10, true},
    {"a pixel on an edge made far more transparent", "cursor_brush.cur", kCursorBrush,
     kCursorPixels + 801 * 4 + kAlpha, -120, false},
    {"two units of a pixel away from the edges", "toolbar_camera.dib", kToolbarCamera, kToolbarFlat,
     2, false},
    {"the hotspot", "cursor_brush.cur", kCursorBrush, 10, 1, false},
    {"a mask bit", "cursor_brush.cur", kCursorBrush, kCursorMask, -0x80, false},
    {"a transparent pixel's colour", "cursor_brush.cur", kCursorBrush, kCursorPixels, 1, false},
    {"one unit of a toolbar pixel", "toolbar_camera.dib", kToolbarCamera, 40 + 520 * 4, 1, true},
    {"the toolbar header", "toolbar_camera.dib", kToolbarCamera, 4, 1, false},
    {"one unit inside a stamp", "stamp_no_entry.bmp", kStampNoEntry, kStampInside, 1, false},
    {"one unit of a procedural picture", "bullet_hole.bmp", kBulletHole, 54 + 30, -1, false},
    {"one sample of a sound", "sound_shot.wav", kSoundShot, 100, 1, false},
};

TEST(AssetGenerator, ComparisonForgivesRoundingButNotEdits) {
  for (const EditRow& row : kEdits) {
    SCOPED_TRACE(row.what);
    ASSERT_LT(row.at, row.file.size());
    Bytes edited(row.file.begin(), row.file.end());
    edited[row.at] = static_cast<std::uint8_t>(edited[row.at] + row.delta);
    EXPECT_EQ(test::generatedFileMismatch(row.name, row.file, row.file), "");
    EXPECT_EQ(test::generatedFileMismatch(row.name, row.file, edited).empty(), row.matches);
  }
}

// A hard-edged drawing may swing a few nearly tied edge pixels to their neighbour's colour; a
// drawing that moved swings many.
TEST(AssetGenerator, ComparisonForgivesAFewEdgePixelsOfAHardEdgedDrawing) {
  const ByteView stamp = kStampNoEntry;
  auto offset = [](int x, int y) { return 54 + static_cast<std::size_t>(49 - y) * 152 + x * 3; };
  // Down the left of the sign, red pixels (blue 0) follow magenta ones (blue 255).
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < 50 && edge.size() < 5; ++y) {
    for (int x = 1; x < 50; ++x) {
      if (stamp[offset(x, y)] == 0 && stamp[offset(x - 1, y)] == 255) {
        edge.emplace_back(x, y);
        break;
      }
    }
  }
  ASSERT_EQ(edge.size(), 5u);
  Bytes edited(stamp.begin(), stamp.end());
  for (std::size_t i = 0; i < edge.size(); ++i) {
    const auto [x, y] = edge[i];
    std::copy_n(stamp.begin() + offset(x - 1, y), 3, edited.begin() + offset(x, y));
    EXPECT_EQ(test::generatedFileMismatch("stamp_no_entry.bmp", stamp, edited).empty(), i < 4)
        << i + 1 << " pixels swung";
  }
}

}  // namespace
}  // namespace torvane
