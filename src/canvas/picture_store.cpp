/*
 * Keeps decoded pictures under ids. add and addFile both pass bytes to remember, which first looks
 * for an entry with the same hash and length and returns its id. Otherwise it decodes the bytes
 * and stores the picture under the next id. Entries marked shared are never removed by release,
 * and ids come from a counter that only grows.
 */
#include "canvas/picture_store.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>

#include "formats/picture_decoder.h"
#include "formats/picture_limits.h"

namespace torvane {
namespace {

std::size_t hashBytes(ByteView file) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

// No value for an empty path, anything but a regular file, a size error, a file over maxSize or a
// short read.
std::optional<Bytes> readRegularFile(const std::string& path, std::uintmax_t maxSize) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > maxSize) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes file(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // gcount catches a file that yields fewer bytes than file_size reported.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
  return file;
}

}  // namespace

PictureId PictureStore::remember(ByteView file, bool shared) {
  if (file.empty()) return 0;
  try {
    const std::size_t hash = hashBytes(file);
    for (auto& [id, entry] : pictures_) {
      if (entry.hash == hash && entry.length == file.size()) {
        // Once shared, always shared, so releasing a path load of the same bytes keeps the
        // program's picture.
        entry.shared = entry.shared || shared;
        return id;
      }
    }
    std::optional<PictureOnGround> picture = decodePictureOnGround(file);
    if (!picture) return 0;
    // Pre-increment starts ids at 1, leaving 0 for failure.
    const PictureId id = ++lastId_;
    pictures_.emplace(id, Entry{std::move(*picture), hash, file.size(), shared});
    return id;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

PictureId PictureStore::add(ByteView file) { return remember(file, true); }

PictureId PictureStore::addFile(const std::string& path) {
  try {
    const std::optional<Bytes> file = readRegularFile(path, kMaxPictureFileBytes);
    return file ? remember(*file, false) : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void PictureStore::release(PictureId id) {
  const auto it = pictures_.find(id);
  if (it != pictures_.end() && !it->second.shared) pictures_.erase(it);
}

const PictureOnGround* PictureStore::find(PictureId id) const {
  const auto it = pictures_.find(id);
  return it == pictures_.end() ? nullptr : &it->second.picture;
}

}  // namespace torvane
