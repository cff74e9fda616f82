#pragma once

#include <string>

#include "core/bytes.h"

namespace torvane::test {

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path;
};

// The whole file; empty when it cannot be read.
Bytes readFile(const std::string& path);

}  // namespace torvane::test
