#pragma once
// Counts the heap allocations made on the calling thread while an AllocationCounter lives. It replaces the global
// operator new, so exactly one source file of a test or benchmark program may include it.
#include <cstdlib>
#include <new>

namespace test_support::detail {
inline thread_local bool counting = false;
inline thread_local long allocations = 0;
}  // namespace test_support::detail

// The replacement pair is matched; GCC cannot see that across the replaced operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (test_support::detail::counting) ++test_support::detail::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The nothrow form too: left to the runtime, its memory would come back through the replaced delete below (libraries
// such as the GL driver's compiler do this), which the address sanitizer reports as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (test_support::detail::counting) ++test_support::detail::allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace test_support {

class AllocationCounter {
public:
    AllocationCounter() {
        detail::allocations = 0;
        detail::counting = true;
    }
    ~AllocationCounter() { detail::counting = false; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long count() const { return detail::allocations; }
};

}  // namespace test_support
