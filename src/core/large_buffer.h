#pragma once

#include <cstddef>
#include <new>

namespace torvane {

// Mappings for buffers of 2 MiB and more (pictures, whole files): 2 MiB aligned and offered to the
// kernel for huge pages. Touching a fresh full-screen picture then takes four page faults instead
// of two thousand, which on a virtual machine is most of the cost of the first write into it.
inline constexpr std::size_t kLargeBufferThreshold = std::size_t{2} << 20;
// A buffer of any size: below the threshold from the heap, above from a huge-page mapping. Out of
// line, so that the compiler does not follow a vector's growth into both branches and warn of
// writes beyond the small branch's size.
void* allocateBuffer(std::size_t bytes);
void releaseBuffer(void* memory, std::size_t bytes);

// Small buffers come from the usual heap, large ones from their own huge-page mapping.
template <typename T>
struct LargeBufferAllocator {
  using value_type = T;

  LargeBufferAllocator() = default;
  template <typename U>
  LargeBufferAllocator(const LargeBufferAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocateBuffer(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t count) { releaseBuffer(memory, count * sizeof(T)); }

  friend bool operator==(const LargeBufferAllocator&, const LargeBufferAllocator&) { return true; }
};

}  // namespace torvane
