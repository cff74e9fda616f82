#include "formats/jpeg_decoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <new>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "formats/picture_limits.h"

namespace torvane {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void failDecoding(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

struct ScanCounter {
  jpeg_progress_mgr base;
  DecodeCost* cost;
};

// libjpeg reports progress between rows of blocks; a scan past the budget stops the decoding
// before its data is read.
void countScans(j_common_ptr info) {
  const int scan = reinterpret_cast<j_decompress_ptr>(info)->input_scan_number;
  if (scan > kMaxJpegScans) failDecoding(info);
  reinterpret_cast<ScanCounter*>(info->progress)->cost->scans = scan;
}

// The whole-image coefficient buffer a file of several scans needs, as libjpeg sizes it: every
// component's blocks, rounded up to whole sampling units, 128 bytes each. Single-scan files need
// only a row of blocks.
std::int64_t coefficientBytes(const jpeg_decompress_struct& info) {
  if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info))) return 0;
  std::int64_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    const std::int64_t h = component.h_samp_factor;
    const std::int64_t v = component.v_samp_factor;
    const std::int64_t columns = (component.width_in_blocks + h - 1) / h * h;
    const std::int64_t rows = (component.height_in_blocks + v - 1) / v * v;
    bytes += columns * rows * static_cast<std::int64_t>(sizeof(JBLOCK));
  }
  return bytes;
}

// A single Huffman-coded scan spends at least two bits on every block, a DC difference and an end
// of block: a shorter file cannot hold the picture it claims. Files of several scans are read
// whole before the picture is allocated.
bool holdsItsBlocks(const jpeg_decompress_struct& info, std::size_t fileSize) {
  if (info.arith_code || jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info))) return true;
  std::int64_t blocks = 0;
  for (int c = 0; c < info.comps_in_scan; ++c) {
    const jpeg_component_info& component = *info.cur_comp_info[c];
    blocks += std::int64_t{component.width_in_blocks} * component.height_in_blocks;
  }
  return static_cast<std::int64_t>(fileSize) * 4 >= blocks;
}

// Some warnings are harmless (stray bytes between markers), but those about missing or corrupt
// scan data mean part of the picture would come out grey: they fail the decoding.
void onMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
      failDecoding(info);
    default:
      break;
  }
}

// Only plain locals live in this frame, so the longjmp out of libjpeg skips no destructor.
bool runDecompressor(ByteView file, RasterImage& image, DecodeCost& cost) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = failDecoding;
  errors.base.emit_message = onMessage;
  ScanCounter scans;
  scans.base.progress_monitor = countScans;
  scans.cost = &cost;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // A backstop for what the check below does not count; beyond it libjpeg fails instead of
  // spilling to disk.
  info.mem->max_memory_to_use = kMaxDecoderWorkingBytes;
  info.progress = &scans.base;
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  const std::int64_t coefficients = coefficientBytes(info);
  if (!pictureSizeAllowed(info.image_width, info.image_height) ||
      coefficients > kMaxDecoderWorkingBytes || !holdsItsBlocks(info, file.size())) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  cost.workingBytes = coefficients;
  // Four bytes blue, green, red, 0xFF are exactly a 0xFFRRGGBB pixel; greyscale converts too.
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);

  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  bool allocated = true;
  try {
    // Reserved, filled row by row as the data is decoded.
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    cost.picturePixels = std::int64_t{width} * height;
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  image.width = width;
  for (int y = 0; y < height; ++y) {
    image.pixels.resize(image.pixels.size() + width);
    JSAMPROW row = reinterpret_cast<JSAMPROW>(image.row(y));
    jpeg_read_scanlines(&info, &row, 1);
    image.height = y + 1;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::optional<RasterImage> decodeJpeg(ByteView file, DecodeCost& cost) {
  if (file.empty()) return std::nullopt;
  RasterImage image;
  if (!runDecompressor(file, image, cost)) return std::nullopt;
  return image;
}

std::optional<RasterImage> decodeJpeg(ByteView file) {
  DecodeCost cost;
  return decodeJpeg(file, cost);
}

}  // namespace torvane
