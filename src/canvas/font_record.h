#pragma once

#include <string>

namespace torvane {

// A font as the text tool hands it to the canvas. `name` is GBK; empty means absent.
struct FontSpec {
  int angle = 0;  // tenths of a degree, counter-clockwise
  bool bold = false;
  bool italic = false;
  bool strikeout = false;
  bool underline = false;
  int size = 0;  // points; negative counts as 0, 0 is the face's default
  std::string name;

  bool operator==(const FontSpec&) const = default;
};

}  // namespace torvane
