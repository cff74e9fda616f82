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

constexpr std::array<const ByteView*, 4> kRandomStamps{&kStampNoEntry, &kStampSmiley, &kStampSkull,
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

// Indexed by ToolId. A field left out is empty: no pressed cursor, silent, the pen kept, no
// effect timer, nothing done on that gesture.
constexpr std::array<Tool, 10> kTools{{
    {.id = Bucket,
     .name = "水桶",
     .toolbarImage = &kToolbarBucket,
     .cursor = &kCursorBucket,
     .pressedCursor = &kCursorBucketDown,
     .sound = &kSoundWash,
     .release = bucketRelease},
    {.id = Brush,
     .name = "刷子",
     .toolbarImage = &kToolbarBrush,
     .cursor = &kCursorBrush,
     .pressedCursor = &kCursorBrushDown,
     .pen = Pen{.width = 15, .colour = kBlack, .mode = MixMode::CopyPen},
     .move = freehandMove,
     .release = freehandRelease<Brush>,
     .rightRelease = freehandRightRelease},
    {.id = Pencil,
     .name = "铅笔",
     .toolbarImage = &kToolbarPencil,
     .cursor = &kCursorPencil,
     .pressedCursor = &kCursorPencilDown,
     .pen = Pen{.width = 1, .colour = kBlack, .mode = MixMode::CopyPen},
     .move = freehandMove,
     .release = freehandRelease<Pencil>,
     .rightRelease = freehandRightRelease},
    {.id = TextPen,
     .name = "文字钢笔",
     .toolbarImage = &kToolbarTextPen,
     .cursor = &kCursorTextPen,
     .release = textPenRelease,
     .rightRelease = textPenRightRelease},
    {.id = Stamp,
     .name = "印章",
     .toolbarImage = &kToolbarStamp,
     .cursor = &kCursorStamp,
     .pressedCursor = &kCursorStampDown,
     .sound = &kSoundStamp,
     .selected = stampSelected,
     .release = stampRelease,
     .rightRelease = stampRightRelease},
    {.id = Ak47,
     .name = "AK47",
     .toolbarImage = &kToolbarAk47,
     .cursor = &kCursorAk47,
     .pressedCursor = &kCursorAk47Down,
     .sound = &kSoundShot,
     .effectPeriodMs = 70,
     .release = ak47Release,
     .tick = ak47Tick},
    {.id = Laser,
     .name = "激光",
     .toolbarImage = &kToolbarLaser,
     .cursor = &kCursorLaser,
     .pressedCursor = &kCursorLaserDown,
     .sound = &kSoundLaser,
     .release = laserRelease},
    {.id = Highlighter,
     .name = "荧光笔",
     .toolbarImage = &kToolbarHighlighter,
     .cursor = &kCursorHighlighter,
     .pressedCursor = &kCursorHighlighterDown,
     .pen = Pen{.width = 5, .colour = kBlue, .mode = MixMode::MergePen},
     .move = freehandMove,
     .release = freehandRelease<Highlighter>,
     .rightRelease = freehandRightRelease},
    {.id = PaintCan,
     .name = "油漆桶",
     .toolbarImage = &kToolbarPaintCan,
     .cursor = &kCursorPaintCan,
     .pressedCursor = &kCursorPaintCanDown,
     .pen = Pen{.width = 80, .colour = kBlack, .mode = MixMode::CopyPen},
     .move = freehandMove,
     .release = freehandRelease<PaintCan>,
     .rightRelease = freehandRightRelease},
    {.id = Flame,
     .name = "火焰",
     .toolbarImage = &kToolbarFlame,
     .cursor = &kCursorFlame,
     .pressedCursor = &kCursorFlameDown,
     .sound = &kSoundFlame,
     .soundLoops = true,
     .effectPeriodMs = 100,
     .press = flamePress,
     .release = flameRelease,
     .tick = flameTick},
}};

// The palette's tabs, each in the order of its buttons; it is not the ToolId order.
constexpr std::array<ToolId, 6> kGraffitiTab{Pencil, Brush, PaintCan, Highlighter, TextPen, Stamp};
constexpr std::array<ToolId, 3> kWreckTab{Ak47, Flame, Laser};
constexpr std::array<ToolId, 1> kOtherTab{Bucket};

constexpr bool eachRowSitsAtItsId() {
  for (std::size_t i = 0; i < kTools.size(); ++i) {
    if (kTools[i].id != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(eachRowSitsAtItsId(), "kTools is indexed by ToolId");

constexpr bool eachToolIsOnOneTab() {
  std::array<int, kTools.size()> buttons{};
  for (const ToolId id : kGraffitiTab) ++buttons[id];
  for (const ToolId id : kWreckTab) ++buttons[id];
  for (const ToolId id : kOtherTab) ++buttons[id];
  for (const int count : buttons) {
    if (count != 1) return false;
  }
  return true;
}
static_assert(eachToolIsOnOneTab(), "every tool has one palette button");

const Tool& tool(ToolId id) { return kTools[id]; }

}  // namespace

std::span<const Tool> allTools() { return kTools; }

const Tool* findTool(int id) {
  return id >= 0 && id < static_cast<int>(kTools.size()) ? &kTools[id] : nullptr;
}

std::span<const ToolId> toolsOnPage(PalettePage page) {
  switch (page) {
    case PalettePage::Graffiti:
      return kGraffitiTab;
    case PalettePage::Wreck:
      return kWreckTab;
    case PalettePage::Other:
      break;
  }
  return kOtherTab;
}

}  // namespace torvane
