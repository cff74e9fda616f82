// Any bytes as a WAV file; whatever parses must give a canonical file that parses to the same
// chunk bodies.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/wav_file.h"

namespace {

bool sameBody(torvane::ByteView a, torvane::WavChunk ca, torvane::ByteView b,
              torvane::WavChunk cb) {
  return ca.size == cb.size &&
         std::ranges::equal(a.subspan(ca.offset, ca.size), b.subspan(cb.offset, cb.size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const torvane::ByteView wav(data, size);
  const std::optional<torvane::WavLayout> layout = torvane::parseWav(wav);
  if (!layout) return 0;
  const torvane::Bytes canonical = torvane::canonicalWav(wav, *layout);
  const std::optional<torvane::WavLayout> again = torvane::parseWav(canonical);
  if (!again || !sameBody(wav, layout->format, canonical, again->format) ||
      !sameBody(wav, layout->data, canonical, again->data) ||
      layout->fact.has_value() != again->fact.has_value()) {
    std::abort();
  }
  return 0;
}
