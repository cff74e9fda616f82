#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace torvane {

// Mappings for pictures of 2 MiB and more: 2 MiB aligned and offered to the kernel for huge
// pages. Touching a fresh full-screen picture then takes four page faults instead of two
// thousand, which on a virtual machine is most of the cost of the first copy into it.
void* allocatePictureMemory(std::size_t bytes);
void releasePictureMemory(void* memory, std::size_t bytes);
inline constexpr std::size_t kPictureMemoryThreshold = std::size_t{2} << 20;

// The allocator of picture pixels. New elements are left uninitialised unless a value is given,
// so a picture about to be overwritten is not written twice.
template <typename T>
struct PixelAllocator {
  using value_type = T;

  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kPictureMemoryThreshold) return std::allocator<T>().allocate(count);
    return static_cast<T*>(allocatePictureMemory(bytes));
  }
  void deallocate(T* memory, std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kPictureMemoryThreshold) {
      std::allocator<T>().deallocate(memory, count);
    } else {
      releasePictureMemory(memory, bytes);
    }
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
      ::new (static_cast<void*>(place)) U;
    } else {
      ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
  }

  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

}  // namespace torvane
