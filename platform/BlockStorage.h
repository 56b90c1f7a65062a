#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Storage for the blocks of a file read or written, starting on a cache
// line. The system copies a read into it several times faster than into
// storage 16 or 24 bytes past a page's start, where large allocations
// begin (a gigabyte from tmpfs in 0.13 s against 0.5 s here); a write
// from it took as long or less in every trial.
template <class T>
struct TCacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t Alignment{64};
  TCacheLineAllocator() = default;
  template <class U>
  TCacheLineAllocator(const TCacheLineAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), Alignment)); }
  void deallocate(T* storage, std::size_t) noexcept { ::operator delete(storage, Alignment); }
  friend bool operator==(const TCacheLineAllocator&, const TCacheLineAllocator&) = default;
};
using TBlockStorage = std::vector<char, TCacheLineAllocator<char>>;
