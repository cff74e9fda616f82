#pragma once

#include <utility>

#include "core/large_buffer.h"

namespace torvane {

// The allocator of picture pixels. New pixels are left uninitialised unless a value is given, so
// a picture about to be overwritten is not written twice.
template <typename T>
struct PixelAllocator : LargeBufferAllocator<T> {
  template <typename U>
  struct rebind {
    using other = PixelAllocator<U>;
  };

  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) {}

  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
      ::new (static_cast<void*>(place)) U;
    } else {
      ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
  }
};

}  // namespace torvane
