// Counts the program's heap allocations: a replacement of the global
// operator new (the library's operator delete releases with free, which
// matches). Kept in its own file so the replacement stays out of sight of
// the code that allocates.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

long AllocationCount() { return allocations.load(); }

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
