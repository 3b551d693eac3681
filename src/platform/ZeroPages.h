#pragma once
// An allocator for big arrays that start out all zero and are written only here and there
// (the board's cell grids: 180 x 12 x 200 cells, of which a word uses a corner). The memory is
// mapped straight from the system, whose fresh pages read as zero and cost nothing until they
// are written, and value-initialising a trivial element writes nothing, so only the pages the
// game writes are ever resident.
#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace lexi {

// Types whose value-initialised state is all zero bits: every trivial type, and any type that
// says so.
template <class T>
struct ZeroBitsValue : std::is_trivially_default_constructible<T> {};

template <class T>
struct ZeroPageAllocator {
    using value_type = T;

    ZeroPageAllocator() = default;
    template <class U>
    ZeroPageAllocator(const ZeroPageAllocator<U>&) {}

    T* allocate(size_t n) {
        void* p = mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) { munmap(p, n * sizeof(T)); }

    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        // Such an element's value is zero bits, which the fresh pages already hold.
        if constexpr (sizeof...(Args) == 0 && ZeroBitsValue<U>::value) return;
        else ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ZeroPageAllocator<U>&) const {
        return true;
    }
};

}  // namespace lexi
