#ifndef VORN_TESTS_SUPPORT_ALLOCATION_COUNTER_H
#define VORN_TESTS_SUPPORT_ALLOCATION_COUNTER_H

// Counts the calls of the global operator new (all plain, array and nothrow forms) made
// while an AllocationCounter lives. The test binary replaces those operators once, in
// allocation_counter.cpp; outside a counter they only forward to malloc and free.

#include <cstddef>

namespace vorn_test {

class AllocationCounter {
public:
    /// Starts counting from 0.
    AllocationCounter();

    /// Stops counting.
    ~AllocationCounter();

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Returns the allocations counted since construction.
    std::size_t count() const;
};

}  // namespace vorn_test

#endif
