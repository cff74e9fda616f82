/*
 * Gives each test its own new folder under /tmp, deleted with its contents when the object goes,
 * and reads a whole file as bytes.
 */
#include "support/temp_files.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace torvane::test {

TempDir::TempDir() {
  char pattern[] = "/tmp/torvaneTestXXXXXX";
  // If mkdtemp fails, path stays empty and the destructor removes nothing.
  if (mkdtemp(pattern)) path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace torvane::test
