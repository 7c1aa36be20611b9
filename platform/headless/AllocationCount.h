#pragma once
// Counts the heap allocations of a program that links archery_allocation_count
// (it replaces the global operator new and delete), so a test or a benchmark
// can say that a piece of code made none. Only for test and benchmark
// executables: the game keeps the standard allocator.
namespace headless {

// Every operator new of the program so far.
long AllocationCount();

// Counts, from Begin to End, only the allocations whose caller is the
// executable's own code (a return address inside it, which links the game
// statically): a driver's allocations come from its own library.
// ARCHERY_ALLOC_TRACE=1 prints where each counted one came from.
void BeginOwnCodeAllocationCount();
long EndOwnCodeAllocationCount();

}  // namespace headless
