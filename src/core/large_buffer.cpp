#include "core/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace torvane {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundedUp(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

void* allocateBuffer(std::size_t bytes) {
  if (bytes < kLargeBufferThreshold) return ::operator new(bytes);
  const std::size_t size = roundedUp(bytes);
  // One huge page more than needed, so that an aligned start lies inside; the rest goes back.
  void* mapping =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  const std::uintptr_t aligned = roundedUp(start);
  if (aligned > start) munmap(mapping, aligned - start);
  const std::size_t tail = kHugePage - (aligned - start);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
  // Only advice: without huge pages the memory works the same.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void releaseBuffer(void* memory, std::size_t bytes) {
  if (bytes < kLargeBufferThreshold) {
    ::operator delete(memory);
  } else {
    munmap(memory, roundedUp(bytes));
  }
}

}  // namespace torvane
