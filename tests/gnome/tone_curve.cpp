/*
 * Builds a per-channel map from counted pixels: for each desktop value, the screen value seen most
 * often with it. The map is then used to check single pixels and to judge whether the dim it
 * describes would lose detail. follows and fault only read what the constructor filled in.
 */
#include "gnome/tone_curve.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace torvane::e2e {

namespace {

// The dim's own rounding.
constexpr int kTolerance = 2;

// Channel 0 is red in bits 16 to 23, 1 is green, and 2 is blue in the lowest byte.
int channel(std::uint32_t pixel, int c) { return static_cast<int>(pixel >> (16 - 8 * c) & 0xFF); }

}  // namespace

ToneCurve::ToneCurve(const Pixels& screen, const Pixels& desktop,
                     const std::function<bool(int x, int y)>& counts) {
  // counts[channel][desktop value][screen value]
  std::vector<int> seen(3 * 256 * 256, 0);
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (!counts(x, y)) continue;
      for (int c = 0; c < 3; ++c) {
        ++seen[(c * 256 + channel(desktop.at(x, y), c)) * 256 + channel(screen.at(x, y), c)];
      }
    }
  }
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) {
      const auto row = seen.begin() + (c * 256 + v) * 256;
      const auto most = std::max_element(row, row + 256);
      // On a tie, max_element picks the first and so the lowest screen value; a desktop value that
      // was never counted gets -1.
      curve_[c][v] = *most == 0 ? -1 : static_cast<int>(most - row);
    }
  }
}

bool ToneCurve::follows(std::uint32_t screen, std::uint32_t desktop) const {
  for (int c = 0; c < 3; ++c) {
    const int expected = curve_[c][channel(desktop, c)];
    if (expected < 0 || std::abs(channel(screen, c) - expected) > kTolerance) return false;
  }
  return true;
}

std::string ToneCurve::fault() const {
  static const char* const kNames[] = {"red", "green", "blue"};
  for (int c = 0; c < 3; ++c) {
    int first = -1, last = -1;
    for (int v = 0; v < 256; ++v) {
      if (curve_[c][v] < 0) continue;
      if (last >= 0 && curve_[c][v] < curve_[c][last] - kTolerance) {
        return std::string(kNames[c]) + " " + std::to_string(v) + " shows darker than " +
               std::to_string(last);
      }
      if (first < 0) first = v;
      last = v;
    }
    // A channel whose output range shrinks below half its input range fails. For example, desktop
    // values 0..255 shown as 0..100 give 200 < 255.
    if (first >= 0 && 2 * (curve_[c][last] - curve_[c][first]) < last - first) {
      return std::string(kNames[c]) + " " + std::to_string(first) + ".." + std::to_string(last) +
             " shows as " + std::to_string(curve_[c][first]) + ".." +
             std::to_string(curve_[c][last]);
    }
  }
  return {};
}

}  // namespace torvane::e2e
