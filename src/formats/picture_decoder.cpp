/*
 * Recognises a picture file by its leading signature bytes and sends it to the BMP, JPEG or GIF
 * decoder. decodePictureOnGround keeps a GIF's screen as ground and wraps every other kind as a
 * whole picture.
 */
#include "formats/picture_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "formats/bmp_file.h"
#include "formats/gif_decoder.h"
#include "formats/jpeg_decoder.h"

namespace torvane {
namespace {

struct Signature {
  std::string_view bytes;
  PictureKind kind;
};

constexpr std::array<Signature, 4> kSignatures = {{
    {"BM", PictureKind::Bmp},
    {"\xFF\xD8", PictureKind::Jpeg},
    {"GIF87a", PictureKind::Gif},
    {"GIF89a", PictureKind::Gif},
}};

// Six bytes is the length of the longest signature, so each comparison below stays inside the
// file.
constexpr std::size_t kMinimumLength = 6;

}  // namespace

PictureKind recognisePicture(ByteView file) {
  if (file.size() < kMinimumLength) return PictureKind::None;
  for (const Signature& s : kSignatures) {
    // The lambda compares the signature's chars as unsigned bytes, so "\xFF\xD8" matches a file
    // starting with bytes 0xFF 0xD8; the first match wins.
    if (std::equal(s.bytes.begin(), s.bytes.end(), file.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
      return s.kind;
    }
  }
  return PictureKind::None;
}

std::optional<RasterImage> decodePicture(ByteView file) {
  DecodeCost cost;
  return decodePicture(file, cost);
}

std::optional<RasterImage> decodePicture(ByteView file, DecodeCost& cost) {
  switch (recognisePicture(file)) {
    case PictureKind::Bmp:
      return decodeBmp(file, cost);
    case PictureKind::Jpeg:
      return decodeJpeg(file, cost);
    case PictureKind::Gif:
      return decodeGif(file, cost);
    case PictureKind::None:
      break;
  }
  return std::nullopt;
}

std::optional<PictureOnGround> decodePictureOnGround(ByteView file) {
  DecodeCost cost;
  if (recognisePicture(file) == PictureKind::Gif) return decodeGifOnGround(file, cost);
  std::optional<RasterImage> picture = decodePicture(file, cost);
  if (!picture) return std::nullopt;
  // Pictures other than GIFs become a PictureOnGround whose stored part is the whole picture at
  // (0, 0).
  return wholePicture(std::move(*picture));
}

}  // namespace torvane
