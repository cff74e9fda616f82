/*
 * Checks what a GNOME session shows against a reference grab of a generated pattern desktop. The
 * constructor waits until the screen matches the pattern and keeps that grab as reference_; later
 * checks count or bound the pixels that differ from it, skipping a band at the top centre and,
 * optionally, an area given by the caller. showsBox and showsDialogOverPicture record the bounds
 * of what changed in box_, which clickBox then clicks into, so one of them must run before
 * clickBox.
 */
#include "gnome/gnome_desktop.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "gnome/tone_curve.h"
#include "harness/palette_layout.h"
#include "harness/unique_pattern.h"

namespace torvane::e2e {

namespace {

using namespace std::chrono_literals;

// GNOME's notification banners and their shadows show in a band centred at the top.
constexpr int kBannerWidth = 520;
constexpr int kBannerHeight = 128;

}  // namespace

// screen must be the size of reference_. When no pixel differs, left stays at width and right at
// -1, so the result has a negative width and height.
Area GnomeDesktop::changedBounds(const Pixels& screen, const Area& except) const {
  int left = screen.width, right = -1, top = screen.height, bottom = -1;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (banners_.contains(x, y) || except.contains(x, y) ||
          screen.at(x, y) == reference_.at(x, y)) {
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// Clicks 24 px right of and 12 px below the corner of box_ left by an earlier showsBox or
// showsDialogOverPicture.
void GnomeDesktop::clickBox() { session_.click(box_.x + 24, box_.y + 12); }

GnomeDesktop::GnomeDesktop(GnomeSession& session)
    : session_(session),
      pattern_({}, TORVANE_PATTERN_WINDOW),
      banners_{(session.width() - kBannerWidth) / 2, 0, kBannerWidth, kBannerHeight} {
  const Pixels pattern = uniquePattern(session.width(), session.height());
  reference_ = pattern;
  if (!waitUntil(
          [&] {
            // Each grab becomes the reference and is compared with the pattern, so on success
            // reference_ is the screen as GNOME actually paints it, banner band included.
            reference_ = session_.grabScreen();
            return differing(pattern) == 0;
          },
          10s)) {
    // What showed last, against the pattern.
    const Pixels screen = std::exchange(reference_, pattern);
    const Area changed = changedBounds(screen, {});
    throw std::runtime_error(
        "the pattern desktop did not show: " + std::to_string(differing(screen)) +
        " pixels differ, within " + std::to_string(changed.width) + " x " +
        std::to_string(changed.height) + " at " + std::to_string(changed.x) + ", " +
        std::to_string(changed.y));
  }
}

// Centred on the screen; integer division rounds each margin down.
Area GnomeDesktop::palette() const {
  return {(session_.width() - palette_layout::kWidth) / 2,
          (session_.height() - palette_layout::kHeight) / 2, palette_layout::kWidth,
          palette_layout::kHeight};
}

int GnomeDesktop::differing(const Pixels& screen, const Area& except) const {
  // A grab of another size counts as wholly changed.
  if (screen.width != reference_.width || screen.height != reference_.height) {
    return screen.width * screen.height;
  }
  int changed = 0;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      changed += !banners_.contains(x, y) && !except.contains(x, y) &&
                 screen.at(x, y) != reference_.at(x, y);
    }
  }
  return changed;
}

::testing::AssertionResult GnomeDesktop::showsFrozenPicture(TorvaneProcess& torvane) {
  const Area palette = this->palette();
  const Area inside{palette.x + 4, palette.y + 4, palette.width - 8, palette.height - 8};
  std::optional<int> ended;
  int outside = -1;
  const bool shown = waitUntil(
      [&] {
        const Pixels screen = session_.grabScreen();
        ended = torvane.waitForExit(0ms);
        outside = differing(screen, palette);
        // Done when the program has exited, or when nothing outside the palette differs and more
        // than half of its inner area differs from the desktop, so the palette is painted.
        return ended || (outside == 0 && changedPixels(screen, reference_, inside) >
                                             inside.width * inside.height / 2);
      },
      20s);
  if (ended) {
    return ::testing::AssertionFailure()
           << "ended with exit code " << *ended << ": " << torvane.standardError();
  }
  if (!shown) {
    return ::testing::AssertionFailure()
           << "no palette over the desktop; " << outside
           << " pixels outside it differ: " << torvane.standardError();
  }
  // Five more grabs must each match outside the palette, so the picture around it stays unchanged
  // rather than matching only once.
  for (int shot = 0; shot < 5; ++shot) {
    if (const int changed = differing(session_.grabScreen(), palette); changed != 0) {
      return ::testing::AssertionFailure()
             << changed << " pixels outside the palette differ from the desktop in shot " << shot;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult GnomeDesktop::showsGnomeQuestion(std::chrono::milliseconds timeout) {
  // all leaves out the banner band; more than 90% of it differing counts as the shell's dimmed
  // screen.
  const int all = session_.width() * session_.height() - banners_.width * banners_.height;
  int changed = 0;
  if (waitUntil([&] { return (changed = differing(session_.grabScreen())) > all * 9 / 10; },
                timeout)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "no dimmed screen: " << changed << " of " << all << " pixels differ from the desktop";
}

::testing::AssertionResult GnomeDesktop::showsBox(std::chrono::milliseconds timeout,
                                                  const Area& except) {
  const int all = session_.width() * session_.height() - banners_.width * banners_.height;
  int changed = 0;
  // Settled once two shots in a row agree.
  int last = -1;
  if (waitUntil(
          [&] {
            const Pixels screen = session_.grabScreen();
            changed = differing(screen, except);
            box_ = changedBounds(screen, except);
            const bool settled = changed == last;
            last = changed;
            // Accepts a change of more than 2000 pixels and under a quarter of the screen, seen
            // with the same count in two shots in a row.
            return settled && changed > 2000 && changed < all / 4;
          },
          timeout)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "no box over the desktop: " << changed << " of " << all << " pixels differ";
}

::testing::AssertionResult GnomeDesktop::showsDialogOverPicture(std::chrono::milliseconds timeout,
                                                                const Area& except) {
  const int all = session_.width() * session_.height();
  const auto around = [&](int x, int y) {
    return !banners_.contains(x, y) && !except.contains(x, y);
  };
  std::optional<ToneCurve> last;
  std::string fault;
  int boxArea = 0;
  // Settled once two shots in a row agree: the shell fades its dim in.
  const bool shown = waitUntil(
      [&] {
        const Pixels screen = session_.grabScreen();
        // The curve is built from the pixels outside except and the banners; pixels for which
        // follows is false bound the box below.
        ToneCurve curve(screen, reference_, around);
        int left = screen.width, right = -1, top = screen.height, bottom = -1;
        for (int y = 0; y < screen.height; ++y) {
          for (int x = 0; x < screen.width; ++x) {
            if (!around(x, y) || curve.follows(screen.at(x, y), reference_.at(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
        }
        const Area box{left, top, right - left + 1, bottom - top + 1};
        // Settled once the curve and the box equal the previous shot's; the first shot never
        // settles because last is empty.
        const bool settled = last == curve && box.x == box_.x && box.y == box_.y &&
                             box.width == box_.width && box.height == box_.height;
        last = curve;
        box_ = box;
        fault = curve.fault();
        // right < 0 means no pixel broke from the curve, so there is no box.
        boxArea = right < 0 ? 0 : box.width * box.height;
        return settled && fault.empty() && boxArea > 2000 && boxArea < all / 4;
      },
      timeout);
  if (shown) return ::testing::AssertionSuccess();
  if (!fault.empty()) return ::testing::AssertionFailure() << "the picture is not whole: " << fault;
  return ::testing::AssertionFailure()
         << "no dialog over the picture: what differs from it spans " << box_.width << " x "
         << box_.height << " at " << box_.x << ", " << box_.y;
}

}  // namespace torvane::e2e
