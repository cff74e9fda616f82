/*
 * Connects the tests to a running sway: it reads the first output's layout size, scale and
 * physical mode through `swaymsg`, and sends input through a virtual pointer and `wtype`. It reads
 * the screen through `grim` as a PPM and lists a process's windows by walking sway's tree. Every
 * input step is followed by `settleInput`. The pointer's last physical pixel is tracked so that
 * `cursorArea` knows what to leave out of comparisons. The desktop background is a temporary PNG
 * whose path is kept, so it can be removed when it is replaced or when the session ends.
 */
#include "sway/sway_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace torvane::e2e {

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kLeftButton = 272;   // BTN_LEFT
constexpr std::uint32_t kRightButton = 273;  // BTN_RIGHT
// Reaches past any cursor image, whatever its hotspot.
constexpr int kCursorReach = 40;

// `-r` gives raw JSON; a reply Qt cannot parse becomes a null document, whose array and object are
// empty.
QJsonDocument swayQuery(const char* type) {
  const std::string reply = runCommand({"swaymsg", "-r", "-t", type});
  return QJsonDocument::fromJson(QByteArray::fromStdString(reply));
}

// Walks tiled and floating children depth-first, so every node of the process at any depth is
// collected. The title bar height comes from `deco_rect`, and any nonzero `fullscreen_mode` counts
// as full-screen.
void collectWindows(const QJsonObject& node, pid_t pid, std::vector<SwayWindow>& found) {
  if (node.contains("pid") && node["pid"].toInt() == pid) {
    const QJsonObject rect = node["rect"].toObject();
    found.push_back({pid, node["name"].toString().toStdString(), rect["x"].toInt(),
                     rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt(),
                     node["deco_rect"].toObject()["height"].toInt(),
                     node["fullscreen_mode"].toInt() != 0, node["focused"].toBool(),
                     node["urgent"].toBool()});
  }
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const QJsonValue& child : node[children].toArray()) {
      collectWindows(child.toObject(), pid, found);
    }
  }
}

// Parses a binary portable pixmap (P6, 8 bits a channel).
Pixels parsePpm(const std::string& file) {
  // `%n` stores how many characters the header took, and only the three numbers count toward the
  // match.
  int width = 0, height = 0, maxValue = 0, headerLength = 0;
  if (std::sscanf(file.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &headerLength) != 3 ||
      maxValue != 255 || width <= 0 || height <= 0) {
    throw std::runtime_error("grim wrote no picture");
  }
  // One whitespace byte separates the header from the pixel data, so the data starts one byte
  // later.
  const std::size_t start = static_cast<std::size_t>(headerLength) + 1;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // The length is checked before any byte is read: 3 bytes for each pixel.
  if (file.size() < start + count * 3) throw std::runtime_error("grim's picture is cut short");
  Pixels p{width, height, std::vector<std::uint32_t>(count)};
  const auto* rgb = reinterpret_cast<const unsigned char*>(file.data() + start);
  for (std::size_t i = 0; i < count; ++i) {
    // Each pixel is packed as 0xRRGGBB: (1, 2, 3) becomes 0x010203.
    p.data[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
  }
  return p;
}

}  // namespace

SwaySession::SwaySession() {
  if (!std::getenv("SWAYSOCK")) {
    throw std::runtime_error("no sway session: run the tests via scripts/with-wayland.sh");
  }
  const QJsonArray outputs = swayQuery("get_outputs").array();
  if (outputs.isEmpty()) throw std::runtime_error("sway has no output");
  // Only the first output is used; `rect` is in layout units, while `current_mode` is in physical
  // pixels.
  const QJsonObject output = outputs[0].toObject();
  width_ = output["rect"].toObject()["width"].toInt();
  height_ = output["rect"].toObject()["height"].toInt();
  scale_ = output["scale"].toDouble();
  physicalWidth_ = output["current_mode"].toObject()["width"].toInt();
  physicalHeight_ = output["current_mode"].toObject()["height"].toInt();
  pointer_ = std::make_unique<VirtualPointer>(width_, height_);
  // Parking the pointer here sets `pointerPixel_` before any screenshot, so `cursorArea` is
  // meaningful from the start.
  parkPointer();
}

SwaySession::~SwaySession() {
  // Removes the last background file written.
  if (!desktopFile_.empty()) unlink(desktopFile_.c_str());
}

void SwaySession::setDesktop(const Pixels& pixels) {
  // At a whole scale, the output shows the picture pixel for pixel, so it is compared exactly,
  // apart from the cursor.
  if (scale_ == std::round(scale_)) {
    changeDesktop(pixels);
    if (!waitUntil([&] { return differingPixels(grabScreen(), pixels, {cursorArea()}) == 0; },
                   5s)) {
      throw std::runtime_error("the desktop picture did not show");
    }
    return;
  }
  // The background helper draws at the next whole scale and the compositor shrinks its picture,
  // as it would any such client's: the desktop is whatever the output then holds still, once it
  // is a pattern again (between two helpers the output is blank).
  Pixels last = grabScreen();
  // The earlier screen is kept so that a still frame of the old desktop cannot pass as the new
  // one.
  const Pixels old = last;
  changeDesktop(pixels);
  // Along the middle row, more than half of neighbouring pixels must differ: on a 1920-wide
  // screen, more than 960 changes. A blank output fails this.
  const auto patterned = [](const Pixels& p) {
    const int y = p.height / 2;
    int changes = 0;
    for (int x = 1; x < p.width; ++x) changes += p.at(x, y) != p.at(x - 1, y);
    return changes > p.width / 2;
  };
  if (!waitUntil(
          [&] {
            Pixels now = grabScreen();
            // Settled means two identical grabs in a row that differ from the old screen and look
            // like a pattern.
            const bool settled = now.data == last.data && now.data != old.data && patterned(now);
            last = std::move(now);
            return settled;
          },
          5s)) {
    throw std::runtime_error("the desktop picture did not show");
  }
}

void SwaySession::changeDesktop(const Pixels& pixels) {
  QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
  for (int y = 0; y < pixels.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    // The alpha byte is forced opaque, since `Pixels` carries only RGB.
    for (int x = 0; x < pixels.width; ++x) row[x] = 0xFF000000u | pixels.at(x, y);
  }
  // The background is drawn by a helper of sway's, which runs as sway's own user.
  char path[] = "/tmp/torvane-desktop-XXXXXX.png";
  // The suffix length 4 keeps ".png" at the end while the Xs are replaced, so the file name stays
  // unique.
  const int fd = mkstemps(path, 4);
  if (fd < 0) throw std::runtime_error("no temporary file");
  // The descriptor is closed at once, because `QImage` writes the file by its path.
  close(fd);
  if (!image.save(path, "PNG")) throw std::runtime_error("cannot write the desktop picture");
  // The mode is widened because `mkstemps` creates files readable only by their owner.
  chmod(path, 0644);
  runCommand({"swaymsg", "output * bg " + std::string(path) + " fill"});
  // The previous file is removed only after sway has been pointed at the new one.
  if (!desktopFile_.empty()) unlink(desktopFile_.c_str());
  desktopFile_ = path;
}

// `grim` writes the whole output as PPM to standard output.
Pixels SwaySession::grabScreen() { return parsePpm(runCommand({"grim", "-t", "ppm", "-"})); }

// Start edges are floored and end edges ceiled, so partly covered pixels count: at scale 1.5, x =
// 1 with width 1 gives pixels 1 to 2, a width of 2.
Area SwaySession::toPixels(const Area& layout) const {
  const int left = static_cast<int>(std::floor(layout.x * scale_));
  const int top = static_cast<int>(std::floor(layout.y * scale_));
  return {left, top, static_cast<int>(std::ceil((layout.x + layout.width) * scale_)) - left,
          static_cast<int>(std::ceil((layout.y + layout.height) * scale_)) - top};
}

void SwaySession::moveMouse(int x, int y) {
  pointer_->moveTo(x, y);
  // The physical pixel is rounded from the layout point: x = 10 at scale 1.5 gives 15.
  pointerPixel_ = {static_cast<int>(std::lround(x * scale_)),
                   static_cast<int>(std::lround(y * scale_))};
  settleInput();
}

// The compositor places an absolute position within the extent given over the whole layout,
// here the one output: pixel x of the output's width lands on x / scale in the layout.
void SwaySession::moveToPixel(int x, int y) {
  // The extent given is the output's physical size, so (x, y) are taken as physical pixels.
  pointer_->moveWithin(x, y, physicalWidth_, physicalHeight_);
  pointerPixel_ = {x, y};
  settleInput();
}

void SwaySession::pressButton() {
  pointer_->button(kLeftButton, true);
  settleInput();
}

void SwaySession::rightClick(int x, int y) {
  moveMouse(x, y);
  // The press and release are sent back to back, with a single settle after them.
  pointer_->button(kRightButton, true);
  pointer_->button(kRightButton, false);
  settleInput();
}

void SwaySession::releaseButton() {
  pointer_->button(kLeftButton, false);
  settleInput();
}

void SwaySession::dragOverPixels(const std::vector<Point>& path) {
  // `path` must not be empty; the button is held from the first point to the last.
  moveToPixel(path.front().first, path.front().second);
  pressButton();
  for (std::size_t i = 1; i < path.size(); ++i) moveToPixel(path[i].first, path[i].second);
  releaseButton();
}

// The last layout unit of each axis.
void SwaySession::parkPointer() { moveMouse(width_ - 1, height_ - 1); }

Area SwaySession::cursorArea() const {
  // The reach grows with the scale: at 1.5 it is 60, giving a 120-pixel square centred on the
  // pointer.
  const int reach = static_cast<int>(std::ceil(kCursorReach * scale_));
  return {pointerPixel_.first - reach, pointerPixel_.second - reach, 2 * reach, 2 * reach};
}

// Each wtype run brings a keyboard of its own; a key sent before the focused client has its keymap
// is lost, so wtype waits a moment first.
void SwaySession::typeText(const std::string& text) {
  // `--` keeps text that begins with '-' from being read as an option.
  runCommand({"wtype", "-s", "100", "--", text});
  settleInput();
}

void SwaySession::pressKey(const std::string& name) {
  runCommand({"wtype", "-s", "100", "-k", name});
  settleInput();
}

void SwaySession::pressKeyWith(const std::string& modifier, const std::string& name) {
  // `-M` holds the modifier, `-k` taps the key, and `-m` releases the modifier.
  runCommand({"wtype", "-s", "100", "-M", modifier, "-k", name, "-m", modifier});
  settleInput();
}

void SwaySession::pressKeys(const std::vector<std::string>& names) {
  // Only these three left-hand modifiers are held; every other name is sent as a key tap.
  const std::map<std::string, std::string> modifiers{
      {"Control_L", "ctrl"}, {"Shift_L", "shift"}, {"Alt_L", "alt"}};
  std::vector<std::string> command{"wtype", "-s", "100"}, releases;
  for (const std::string& name : names) {
    if (const auto modifier = modifiers.find(name); modifier != modifiers.end()) {
      command.insert(command.end(), {"-M", modifier->second});
      // Releases are prepended, so modifiers are let go in reverse order: {Control_L, Shift_L,
      // "t"} gives -M ctrl -M shift -k t -m shift -m ctrl.
      releases.insert(releases.begin(), {"-m", modifier->second});
    } else {
      command.insert(command.end(), {"-k", name});
    }
  }
  command.insert(command.end(), releases.begin(), releases.end());
  runCommand(command);
  settleInput();
}

std::vector<SwayWindow> SwaySession::windowsOf(pid_t pid) {
  std::vector<SwayWindow> found;
  // Each call queries sway's whole tree afresh.
  collectWindows(swayQuery("get_tree").object(), pid, found);
  return found;
}

std::optional<SwayWindow> SwaySession::waitForWindow(
    pid_t pid, const std::function<bool(const SwayWindow&)>& match,
    std::chrono::milliseconds timeout) {
  // The window list is fetched again on each attempt, so windows that appear later are seen.
  return waitForMatch<SwayWindow>([&] { return windowsOf(pid); }, match, timeout);
}

}  // namespace torvane::e2e
