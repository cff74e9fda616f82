#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace torvane {

// Mappings for buffers of 2 MiB and more (pictures, whole files): 2 MiB aligned and offered to the
// kernel for huge pages. Touching a fresh full-screen picture then takes four page faults instead
// of two thousand, which on a virtual machine is most of the cost of the first write into it.
inline constexpr std::size_t kLargeBufferThreshold = std::size_t{2} << 20;
void* allocateLargeBuffer(std::size_t bytes);
void releaseLargeBuffer(void* memory, std::size_t bytes);

// Small buffers come from the usual heap, large ones from their own huge-page mapping.
template <typename T>
struct LargeBufferAllocator {
  using value_type = T;

  LargeBufferAllocator() = default;
  template <typename U>
  LargeBufferAllocator(const LargeBufferAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLargeBufferThreshold) return std::allocator<T>().allocate(count);
    return static_cast<T*>(allocateLargeBuffer(bytes));
  }
  void deallocate(T* memory, std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLargeBufferThreshold) {
      std::allocator<T>().deallocate(memory, count);
    } else {
      releaseLargeBuffer(memory, bytes);
    }
  }

  friend bool operator==(const LargeBufferAllocator&, const LargeBufferAllocator&) { return true; }
};

}  // namespace torvane
