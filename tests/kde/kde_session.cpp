/*
 * Drives a KDE test session. The screen size comes from TORVANE_KDE_SIZE, and input goes through
 * FakeInput, with settleInput after each action. The screen is read through KWin's ScreenShot2
 * D-Bus CaptureWorkspace call, whose pixels arrive over a pipe. showDesktop spawns a window the
 * destructor ends, and grabScreen crops the workspace to the first output's width_ by height_.
 */
#include "kde/kde_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "capture/wayland/kwin_raw_frame.h"
#include "harness/key_names.h"
#include "harness/unique_pattern.h"

// Passed to posix_spawn so the desktop window inherits the test's environment.
extern char** environ;

namespace torvane::e2e {

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kLeftButton = 272;  // BTN_LEFT

// read may return fewer bytes than asked, so the loop continues; 0 (end of data before `size`
// bytes) and a negative result both throw.
std::vector<std::uint8_t> readExactly(int fd, std::size_t size) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = read(fd, data.data() + done, size - done);
    if (n <= 0) throw std::runtime_error("KWin's picture was cut short");
    done += static_cast<std::size_t>(n);
  }
  return data;
}

}  // namespace

// Returns a reason to skip only when TORVANE_KDE_COMPOSITING is exactly "qpainter"; unset or any
// other value gives nullopt.
std::optional<std::string> kwinOffersNoScreenshots() {
  const char* compositing = std::getenv("TORVANE_KDE_COMPOSITING");
  if (!compositing || std::string(compositing) != "qpainter") return std::nullopt;
  return "KWin composites with QPainter in this session, not OpenGL (KWin 6 gets OpenGL only from "
         "a DRM device; with-kde.sh --qpainter asks for QPainter), and so offers no "
         "org.kde.KWin.ScreenShot2 to read the screen through; KdeWithoutOpenGL tests the program "
         "on such a KWin";
}

KdeSession::KdeSession() {
  const char* size = std::getenv("TORVANE_KDE_SIZE");
  // Parses, for example, "1024x768" into width_ 1024 and height_ 768; fewer than two fields
  // throws.
  if (!size || std::sscanf(size, "%dx%d", &width_, &height_) != 2) {
    throw std::runtime_error("no KDE session: run the tests via scripts/with-kde.sh");
  }
}

KdeSession::~KdeSession() {
  // Only a window spawned by showDesktop is signalled and then reaped.
  if (desktopPid_ > 0) {
    kill(desktopPid_, SIGTERM);
    waitpid(desktopPid_, nullptr, 0);
  }
}

const Pixels& KdeSession::showDesktop() {
  char* argv[] = {const_cast<char*>(TORVANE_PATTERN_WINDOW), nullptr};
  if (posix_spawn(&desktopPid_, argv[0], nullptr, nullptr, argv, environ) != 0) {
    throw std::runtime_error("cannot start the desktop window");
  }
  // The window is judged against uniquePattern at the session size; differingArea with no
  // exclusions returns nothing when the two are identical.
  desktop_ = uniquePattern(width_, height_);
  if (!waitUntil([&] { return !differingArea(grabScreen(), desktop_); }, 10s)) {
    throw std::runtime_error("the desktop window did not show");
  }
  return desktop_;
}

Pixels KdeSession::grabScreen(bool withPointer) {
  const Pixels all = grabWorkspace(withPointer);
  // A workspace smaller than the first output in either dimension throws.
  if (all.width < width_ || all.height < height_) throw std::runtime_error("no first output");
  Pixels first{width_, height_, {}};
  first.data.reserve(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    // Keeps the first width_ pixels of each of the first height_ rows: with two 1024-wide outputs
    // the workspace is 2048 wide, and each row keeps pixels 0 to 1023.
    const auto row = all.data.begin() + static_cast<std::ptrdiff_t>(y) * all.width;
    first.data.insert(first.data.end(), row, row + width_);
  }
  return first;
}

Pixels KdeSession::grabWorkspace(bool withPointer) {
  int ends[2];
  // O_CLOEXEC keeps the pipe's ends out of spawned children.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  QDBusMessage call =
      QDBusMessage::createMethodCall("org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2",
                                     "org.kde.KWin.ScreenShot2", "CaptureWorkspace");
  call << QVariantMap{{"include-cursor", withPointer}, {"native-resolution", true}}
       << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
  // QDBusUnixFileDescriptor holds its own duplicate, so this copy of the write end can close.
  close(ends[1]);
  // KWin answers first and writes the pixels after.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
  // Dropping the message releases its duplicate of the write end, so a short picture ends the read
  // with end of data instead of a wait.
  call = QDBusMessage();
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    close(ends[0]);
    throw std::runtime_error("KWin's screenshot failed: " + reply.errorName().toStdString());
  }
  const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().front());
  const KWinRawFrame frame{results["width"].toUInt(), results["height"].toUInt(),
                           results["stride"].toUInt(), results["format"].toUInt()};
  // Gives nothing for a frame whose byte size cannot be worked out, and the read is skipped.
  const std::optional<std::size_t> size = kwinRawFrameBytes(frame);
  if (!size) {
    close(ends[0]);
    throw std::runtime_error("KWin announced a picture the tests cannot read");
  }
  const std::vector<std::uint8_t> data = readExactly(ends[0], *size);
  close(ends[0]);
  const CaptureResult shot = pixelsFromKWinRawFrame(frame, data.data(), data.size());
  if (!shot.hasPicture()) throw std::runtime_error(shot.error);
  Pixels p{shot.pixels.width, shot.pixels.height, {}};
  p.data.reserve(shot.pixels.pixels.size());
  // The mask drops the top byte, so grabs compare against 0xRRGGBB desktops such as
  // uniquePattern's.
  for (std::uint32_t pixel : shot.pixels.pixels) p.data.push_back(pixel & 0xFFFFFF);
  return p;
}

void KdeSession::moveMouse(int x, int y) {
  input_.moveTo(x, y);
  settleInput();
}

void KdeSession::pressButton() {
  input_.button(kLeftButton, true);
  settleInput();
}

void KdeSession::releaseButton() {
  input_.button(kLeftButton, false);
  settleInput();
}

// Presses and releases one key before settling.
void KdeSession::pressKey(const std::string& name) {
  const std::uint32_t code = linuxKeyCode(name);
  input_.key(code, true);
  input_.key(code, false);
  settleInput();
}

void KdeSession::pressKeys(const std::vector<std::string>& names) {
  std::vector<std::uint32_t> codes;
  for (const std::string& name : names) codes.push_back(linuxKeyCode(name));
  // All keys go down in order and come up in reverse, so for kUndo, Control_L stays held while z
  // goes down and up.
  for (const std::uint32_t code : codes) input_.key(code, true);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) input_.key(*code, false);
  settleInput();
}

Area KdeSession::pointerArea() {
  // The pointer's bounds are where a grab with the pointer differs from one without; an empty Area
  // is returned when the two grabs match.
  const std::optional<Area> area = differingArea(grabScreen(true), grabScreen(false));
  return area.value_or(Area{});
}

}  // namespace torvane::e2e
