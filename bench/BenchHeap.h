#pragma once
// Counting replacements of the global allocator for the benchmark programs, so a benchmark can
// report the peak heap of what it measures: gLive is the heap in use, gPeak its high mark since
// the benchmark last set it. Include in exactly one source of a program (each bench_*.cpp is one
// program).
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace benchheap {

inline std::atomic<size_t> gLive{0}, gPeak{0};

inline void Count(void* p) {
  if (!p) return;
  const size_t now = gLive += malloc_usable_size(p);
  size_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace benchheap

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  benchheap::Count(p);
  return p;
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
  if (p) benchheap::gLive -= malloc_usable_size(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
