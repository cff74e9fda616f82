// Any bytes as a fetched promotion page, and split in three as the text operations' arguments.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "promo/gbk_text.h"
#include "promo/promo_page.h"

// The whole input is read as a promotion page first; the same bytes are then reused as the
// arguments of the text operations.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torvane::extractPromoTexts(torvane::ByteView(data, size));

  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // Example: with 10 bytes the third is 3, so t holds bytes 0 to 2, s bytes 3 to 5 and u bytes 6
  // to 9; u takes the remainder.
  const std::size_t third = size / 3;
  const std::string_view t = all.substr(0, third);
  const std::string_view s = all.substr(third, third);
  const std::string_view u = all.substr(2 * third);
  torvane::textLength(t);
  torvane::findText(t, s);
  torvane::textEquals(t, s);
  torvane::textBetween(t, s, u);
  // The first two bytes are read as signed, so a byte of 0xFF gives -1 and negative starts and
  // counts are exercised too.
  const std::ptrdiff_t start = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
  const std::ptrdiff_t count = size > 1 ? static_cast<std::int8_t>(data[1]) : 0;
  torvane::midText(all, start, count);
  return 0;
}
