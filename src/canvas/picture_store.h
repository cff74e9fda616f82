#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "canvas/canvas_surface.h"
#include "core/bytes.h"
#include "formats/picture_on_ground.h"

namespace torvane {

// The decoded pictures behind PictureIds. Identical file bytes share one picture, so loading the
// same file on every timer tick costs no memory. Only a hash and the length of the bytes are kept
// to recognise them: never a copy of the file.
class PictureStore {
 public:
  // A shared picture (the program's own), kept for the life of the store. 0 when the bytes are
  // empty, unrecognised or fail to decode (also when memory runs out).
  PictureId add(ByteView file);
  // Reads a regular file of at most kMaxPictureFileBytes, then decodes it as add() does; the
  // picture stays until release() unless the same bytes were also added as shared.
  PictureId addFile(const std::string& path);
  // Frees a picture addFile() gave; shared pictures, 0 and unknown ids are left alone. The id is
  // never given out again.
  void release(PictureId id);
  // nullptr for 0 and for ids this store never gave out or has released.
  const PictureOnGround* find(PictureId id) const;
  // How many pictures the store holds.
  std::size_t size() const { return pictures_.size(); }

 private:
  struct Entry {
    PictureOnGround picture;
    std::size_t hash = 0;
    std::size_t length = 0;
    bool shared = false;
  };

  PictureId remember(ByteView file, bool shared);

  std::unordered_map<PictureId, Entry> pictures_;
  PictureId lastId_ = 0;
};

}  // namespace torvane
