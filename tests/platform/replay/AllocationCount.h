#pragma once
// Counts every allocation of the program that links AllocationCount.cpp (it
// replaces the global operator new), so a test or a benchmark can say that a
// piece of code made none.
namespace testing_support {
long AllocationCount();
}  // namespace testing_support
