#include "tools/tool_catalogue.h"

#include <array>

#include "assets/assets.h"
#include "tools/random.h"
#include "tools/tool_context.h"

namespace torvane {
namespace {

constexpr Colour kBlack = 0;
constexpr Colour kBlue = 0xFF0000;
constexpr ColourKey kMagentaKey{rgb(255, 0, 255)};
constexpr int kStampSize = 50;
constexpr int kScorchSize = 100;
constexpr int kBulletSpread = 20;
constexpr int kSootSize = 100;

const std::array<const ByteView*, 4> kRandomStamps{&kStampNoEntry, &kStampSmiley, &kStampSkull,
                                                   &kStampFlower};

const Tool& tool(ToolId id);

void showCursor(ToolContext& c, ToolId id) { c.canvas.setCursorImage(*tool(id).cursor); }
void playToolSound(ToolContext& c, ToolId id) {
  c.sound.play(*tool(id).sound, tool(id).soundLoops);
}

// The stamp picture is the armed or the last-printed one; a picture the user chose is freed once
// another takes its place.
void setStampPicture(ToolContext& c, PictureId next) {
  if (c.state.stampPicture != next) c.canvas.releasePicture(c.state.stampPicture);
  c.state.stampPicture = next;
}

// Bucket: washes the canvas back to the screen as captured.
void bucketRelease(ToolContext& c, int, int) {
  showCursor(c, Bucket);
  c.canvas.setBackground(c.frozenScreen);
  playToolSound(c, Bucket);
}

// The freehand tools: a line from the last point to each new one, in the pen of the tool. The
// right button gives the pen a random colour until a freehand tool is selected again.
void freehandMove(ToolContext& c, int x, int y) {
  c.canvas.drawLine(c.state.lastX, c.state.lastY, x, y);
  c.state.lastX = x;
  c.state.lastY = y;
}

template <ToolId id>
void freehandRelease(ToolContext& c, int x, int y) {
  c.canvas.drawLine(c.state.lastX, c.state.lastY, x, y);
  showCursor(c, id);
}

void freehandRightRelease(ToolContext& c, int, int) {
  reseedRandom();
  const int red = randomInt(0, 255);
  const int green = randomInt(0, 255);
  const int blue = randomInt(0, 255);
  c.canvas.setPenColour(rgb(red, green, blue));
}

// TextPen: writes the typed text at the press point; the right button chooses its font.
void textPenRelease(ToolContext& c, int, int) {
  if (const auto text = c.dialogs.inputBox("输入文本", "输入要涂鸦的文本")) {
    c.canvas.writeText(c.state.lastX, c.state.lastY, *text);
  }
}

void textPenRightRelease(ToolContext& c, int, int) {
  if (const auto choice = c.dialogs.chooseFont()) {
    c.canvas.setFont(choice->font);
    c.canvas.setTextColour(choice->colour);
  }
}

// Stamp: prints a random stamp centred on the press point, or once the picture the user chose
// with the right button, at its own size at the release point.
// A custom stamp the user armed stays armed when Stamp is selected again: the picture they chose
// is what the next stamp click should print.
void stampSelected(ToolContext& c) {
  if (!c.state.customStampPending) setStampPicture(c, c.canvas.loadPicture(kStampNoEntry));
}

void stampRelease(ToolContext& c, int x, int y) {
  showCursor(c, Stamp);
  if (c.state.customStampPending) {
    c.canvas.drawPicture(c.state.stampPicture, x, y);
    c.state.customStampPending = false;
  } else {
    reseedRandom();
    const int r = randomInt(0, static_cast<int>(kRandomStamps.size()) - 1);
    setStampPicture(c, c.canvas.loadPicture(*kRandomStamps[r]));
    c.canvas.drawPicture(c.state.stampPicture, c.state.lastX - kStampSize / 2,
                         c.state.lastY - kStampSize / 2, kStampSize, kStampSize, kMagentaKey);
  }
  playToolSound(c, Stamp);
}

void stampRightRelease(ToolContext& c, int, int) {
  if (const auto path = c.dialogs.choosePictureFile("选择图片文件", "图片文件|*.jpg;*.bmp;*.gif")) {
    setStampPicture(c, c.canvas.loadPicture(*path));
    c.state.customStampPending = true;
  }
}

// Ak47: bullet holes scattered around the pointer, with a shot each, while the button is down.
void ak47Release(ToolContext& c, int, int) {
  showCursor(c, Ak47);
  c.effectTimer.setPeriod(0);
}

void ak47Tick(ToolContext& c) {
  reseedRandom();
  const int dx = randomInt(-kBulletSpread, kBulletSpread);
  const int dy = randomInt(-kBulletSpread, kBulletSpread);
  const PictureId hole = c.canvas.loadPicture(kBulletHole);
  const ScreenPoint p = c.pointer();
  c.canvas.drawPicture(hole, p.x + dx, p.y + dy, std::nullopt, std::nullopt, kMagentaKey);
  playToolSound(c, Ak47);
}

// Laser: a burnt hole centred on the press point.
void laserRelease(ToolContext& c, int, int) {
  showCursor(c, Laser);
  const PictureId scorch = c.canvas.loadPicture(kScorchHole);
  c.canvas.drawPicture(scorch, c.state.lastX - kScorchSize / 2, c.state.lastY - kScorchSize / 2,
                       kScorchSize, kScorchSize, kMagentaKey);
  playToolSound(c, Laser);
}

// Flame: soot centred on the pointer, with a looping fire sound, while the button is down.
void flamePress(ToolContext& c, int, int) { playToolSound(c, Flame); }

void flameRelease(ToolContext& c, int, int) {
  showCursor(c, Flame);
  c.effectTimer.setPeriod(0);
  c.sound.stop();
}

void flameTick(ToolContext& c) {
  const PictureId soot = c.canvas.loadPicture(kSootPatch);
  const ScreenPoint p = c.pointer();
  c.canvas.drawPicture(soot, p.x - kSootSize / 2, p.y - kSootSize / 2, std::nullopt, std::nullopt,
                       kMagentaKey);
}

constexpr std::optional<Pen> kKeepsPen = std::nullopt;
using P = PalettePage;
using M = MixMode;

// Indexed by ToolId.
const std::array<Tool, 10> kTools{{
    {Bucket, "水桶", P::Other, &kToolbarBucket, &kCursorBucket, &kCursorBucketDown, &kSoundWash,
     false, kKeepsPen, 0, nullptr, nullptr, nullptr, bucketRelease, nullptr, nullptr},
    {Brush, "刷子", P::Graffiti, &kToolbarBrush, &kCursorBrush, &kCursorBrushDown, nullptr, false,
     Pen{15, kBlack, M::CopyPen}, 0, nullptr, nullptr, freehandMove, freehandRelease<Brush>,
     freehandRightRelease, nullptr},
    {Pencil, "铅笔", P::Graffiti, &kToolbarPencil, &kCursorPencil, &kCursorPencilDown, nullptr,
     false, Pen{1, kBlack, M::CopyPen}, 0, nullptr, nullptr, freehandMove, freehandRelease<Pencil>,
     freehandRightRelease, nullptr},
    {TextPen, "文字钢笔", P::Graffiti, &kToolbarTextPen, &kCursorTextPen, nullptr, nullptr, false,
     kKeepsPen, 0, nullptr, nullptr, nullptr, textPenRelease, textPenRightRelease, nullptr},
    {Stamp, "印章", P::Graffiti, &kToolbarStamp, &kCursorStamp, &kCursorStampDown, &kSoundStamp,
     false, kKeepsPen, 0, stampSelected, nullptr, nullptr, stampRelease, stampRightRelease,
     nullptr},
    {Ak47, "AK47", P::Wreck, &kToolbarAk47, &kCursorAk47, &kCursorAk47Down, &kSoundShot, false,
     kKeepsPen, 70, nullptr, nullptr, nullptr, ak47Release, nullptr, ak47Tick},
    {Laser, "激光", P::Wreck, &kToolbarLaser, &kCursorLaser, &kCursorLaserDown, &kSoundLaser, false,
     kKeepsPen, 0, nullptr, nullptr, nullptr, laserRelease, nullptr, nullptr},
    {Highlighter, "荧光笔", P::Graffiti, &kToolbarHighlighter, &kCursorHighlighter,
     &kCursorHighlighterDown, nullptr, false, Pen{5, kBlue, M::MergePen}, 0, nullptr, nullptr,
     freehandMove, freehandRelease<Highlighter>, freehandRightRelease, nullptr},
    {PaintCan, "油漆桶", P::Graffiti, &kToolbarPaintCan, &kCursorPaintCan, &kCursorPaintCanDown,
     nullptr, false, Pen{80, kBlack, M::CopyPen}, 0, nullptr, nullptr, freehandMove,
     freehandRelease<PaintCan>, freehandRightRelease, nullptr},
    {Flame, "火焰", P::Wreck, &kToolbarFlame, &kCursorFlame, &kCursorFlameDown, &kSoundFlame, true,
     kKeepsPen, 100, nullptr, flamePress, nullptr, flameRelease, nullptr, flameTick},
}};

// Button order on each tab; it is not the ToolId order.
constexpr std::array<ToolId, 6> kGraffitiPage{Pencil, Brush, PaintCan, Highlighter, TextPen, Stamp};
constexpr std::array<ToolId, 3> kWreckPage{Ak47, Flame, Laser};
constexpr std::array<ToolId, 1> kOtherPage{Bucket};

const Tool& tool(ToolId id) { return kTools[id]; }

}  // namespace

std::span<const Tool> allTools() { return kTools; }

const Tool* findTool(int id) {
  return id >= 0 && id < static_cast<int>(kTools.size()) ? &kTools[id] : nullptr;
}

std::span<const ToolId> toolsOnPage(PalettePage page) {
  switch (page) {
    case PalettePage::Graffiti:
      return kGraffitiPage;
    case PalettePage::Wreck:
      return kWreckPage;
    case PalettePage::Other:
      break;
  }
  return kOtherPage;
}

}  // namespace torvane
