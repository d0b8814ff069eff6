/*
 * Swaps the global operator new and delete forms for plain malloc and free. Every new form goes
 * through counted_malloc, which adds one to a shared static count only while the counting flag is
 * set. The AllocationCounter constructor zeroes the count and raises the flag, the destructor
 * lowers it, and count() reads it.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

// One thread runs the tests, so plain statics are enough.
namespace {

bool s_counting = false;
std::size_t s_count = 0;

void*
counted_malloc(std::size_t size) noexcept
{
    if (s_counting) {
        ++s_count;
    }
    // A request of 0 bytes asks malloc for 1, so a null from malloc(0) cannot make operator new
    // throw.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace vorn_test {

AllocationCounter::AllocationCounter()
{
    // The count is zeroed before the flag is raised, so nothing left from an earlier counter is
    // reported.
    s_count = 0;
    s_counting = true;
}

AllocationCounter::~AllocationCounter()
{
    s_counting = false;
}

std::size_t
AllocationCounter::count() const
{
    return s_count;
}

}  // namespace vorn_test

void*
operator new(std::size_t size)
{
    void* p = counted_malloc(size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}

void*
operator new[](std::size_t size)
{
    void* p = counted_malloc(size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}

void*
operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return counted_malloc(size);
}

void*
operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return counted_malloc(size);
}

void
operator delete(void* p) noexcept
{
    // Every new form here got its memory from malloc, so each delete form hands it back with free.
    std::free(p);
}

void
operator delete[](void* p) noexcept
{
    std::free(p);
}

void
operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void
operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void
operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void
operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
