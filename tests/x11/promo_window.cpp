/*
 * Reads the promotion window's edit box off the screen as a BoxState, which holds its dominant
 * text colour and its rightmost ink column. SteadyBox wraps readEditBox so that a state counts
 * only once it has held, and observeStates and openPromo poll it every 40 ms until a deadline.
 * isPromo picks the promotion window out of the driver process's windows. The last two functions
 * compare screen grabs with the desktop picture or with an earlier grab.
 */
#include "x11/promo_window.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace torvane::e2e {

namespace {

using namespace std::chrono_literals;

// Pixels are 0xRRGGBB, so shift 16 gives red, shift 8 gives green and shift 0 gives blue.
int channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

// Reads the box over and over. A state counts once it has held for three reads and 300 ms: a
// busy display can show a tick's new colour on the old line for longer than one read.
class SteadyBox {
 public:
  // The state, once, when it has just become steady.
  std::optional<TimedState> read(XSession& x, const WindowInfo& promo) {
    const auto now = std::chrono::steady_clock::now();
    const BoxState state = readEditBox(x, promo);
    // The first read, or any read that differs from the candidate, starts a new candidate timed
    // from now and clears reported_, so a state that comes back after another one is reported
    // anew.
    if (reads_ == 0 || !(state == candidate_.state)) {
      candidate_ = {state, now};
      reads_ = 0;
      reported_ = false;
    }
    ++reads_;
    // Both conditions must hold, because three quick reads alone can come within a few
    // milliseconds, and 300 ms alone could rest on a single read.
    if (reported_ || reads_ < 3 || now - candidate_.since < 300ms) return std::nullopt;
    reported_ = true;
    return candidate_;
  }

 private:
  TimedState candidate_;
  int reads_ = 0;
  bool reported_ = false;
};

}  // namespace

std::optional<int> loopbackPagePort() {
  const std::string_view url = TORVANE_PROMO_PAGE_URL;
  constexpr std::string_view prefix = "http://127.0.0.1:";
  if (!url.starts_with(prefix)) return std::nullopt;
  // With the URL from Promo's skip message, the rest is "47831/promo.html". atoi stops at the
  // slash and gives 47831.
  return std::atoi(std::string(url.substr(prefix.size())).c_str());
}

std::ostream& operator<<(std::ostream& out, const BoxState& s) {
  return out << std::hex << "#" << s.colour << std::dec << " ink to " << s.inkRight;
}

// Strongly coloured pixels are ink; greys (frame, caret, background) are not. Anti-aliased edges
// blend towards white, so each ink pixel votes for the nearest of the three text colours.
BoxState readEditBox(XSession& x, const WindowInfo& promo) {
  const Pixels box = x.grabArea(promo.x + kEditBoxX, promo.y, kEditBoxWidth, kEditBoxHeight);
  std::array<int, kTextColours.size()> votes{};
  BoxState state;
  for (int py = 0; py < box.height; ++py) {
    for (int px = 0; px < box.width; ++px) {
      const std::uint32_t p = box.at(px, py);
      // A pixel is ink only when green is below 96 and red or blue is at least 128; white, grey
      // and black each fail one of these tests.
      if (channel(p, 8) >= 96 || std::max(channel(p, 16), channel(p, 0)) < 128) continue;
      // Each ink pixel goes to the nearest colour by squared RGB distance: 0xA040FF is 4352 from
      // violet, 29696 from blue and 78146 from red, so it votes violet.
      std::size_t nearest = 0;
      int best = 1 << 30;
      for (std::size_t i = 0; i < kTextColours.size(); ++i) {
        int distance = 0;
        for (int shift : {0, 8, 16}) {
          const int d = channel(p, shift) - channel(kTextColours[i], shift);
          distance += d * d;
        }
        if (distance < best) {
          best = distance;
          nearest = i;
        }
      }
      ++votes[nearest];
      state.inkRight = std::max(state.inkRight, px);
    }
  }
  const auto most = std::max_element(votes.begin(), votes.end());
  // Fewer than 20 votes for the leading colour counts as no text and gives colour 0 and inkRight
  // -1, even when some ink was seen.
  if (*most < 20) return {};
  state.colour = kTextColours[static_cast<std::size_t>(most - votes.begin())];
  return state;
}

bool isPromo(const WindowInfo& w, const XSession& x) {
  // Override-redirect windows and any window exactly the screen's size are left out; a window that
  // matches only the width or only the height still counts.
  return !w.overrideRedirect && !(w.width == x.screenWidth() && w.height == x.screenHeight());
}

std::vector<WindowInfo> promoWindows(XSession& x, X11PaletteDriver& driver) {
  std::vector<WindowInfo> found;
  for (const WindowInfo& w : x.windowsOf(driver.process().pid())) {
    if (isPromo(w, x)) found.push_back(w);
  }
  return found;
}

std::vector<TimedState> observeStates(XSession& x, const WindowInfo& promo, std::size_t count,
                                      std::chrono::milliseconds timeout) {
  std::vector<TimedState> seen;
  SteadyBox box;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
    const auto steady = box.read(x, promo);
    // Consecutive equal states are dropped: if the box shows A, briefly B, then A again, SteadyBox
    // reports A twice but only one A is kept.
    if (steady && (seen.empty() || !(seen.back().state == steady->state))) seen.push_back(*steady);
    XSession::pause(40ms);
  }
  return seen;
}

OpenPromo openPromo(XSession& x, X11PaletteDriver& driver) {
  driver.dragTo(driver.palette().x, 120);
  driver.clickPromotionButton();
  const auto promo = x.waitForWindow(
      driver.process().pid(), [&](const WindowInfo& w) { return isPromo(w, x); }, 10s);
  if (!promo) throw std::runtime_error("no promotion window: " + driver.process().standardError());
  SteadyBox box;
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto steady = box.read(x, *promo);
    // A steady empty box (colour 0) does not end the wait; only steady text does, within 3 s, and
    // otherwise the window comes back with colour 0.
    if (steady && steady->state.colour != 0) return {*promo, steady->state};
    XSession::pause(40ms);
  }
  return {*promo, {}};
}

int changedPixels(XSession& x, const X11PaletteDriver& driver, int left, int top, int width,
                  int height) {
  const Pixels area = x.grabArea(left, top, width, height);
  int changed = 0;
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      changed += area.at(px, py) != driver.desktop().at(left + px, top + py);
    }
  }
  return changed;
}

bool paletteSwitchesPage(XSession& x, X11PaletteDriver& driver,
                         const std::function<void()>& switchPage) {
  const WindowInfo palette = driver.palette();
  const Pixels before = x.grabArea(palette.x, palette.y, palette.width, palette.height);
  switchPage();
  return waitUntil(
      [&] {
        const Pixels after = x.grabArea(palette.x, palette.y, palette.width, palette.height);
        // inner_product with plus and not_equal_to counts the positions where the two grabs
        // differ, and more than 500 such pixels counts as another page.
        return std::inner_product(before.data.begin(), before.data.end(), after.data.begin(), 0,
                                  std::plus<>(), std::not_equal_to<>()) > 500;
      },
      std::chrono::seconds(3));
}

}  // namespace torvane::e2e
