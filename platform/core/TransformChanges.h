#pragma once
// The transforms whose local pose or parent changed since the list was last
// cleared, for a system that follows what moved without looking at every
// transform (the replay recorder: frozen props, most of a stage, never
// change). Each change is listed as it happens, so one transform may appear
// more than once. The list has fixed room and allocates nothing; past its
// room it only says that it overflowed, and its reader looks at everything.
#include <cstdint>
#include <span>

namespace core::TransformChanges {

struct Entry {
    uint32_t handleIndex, handleGeneration;  // resolve it: it may have been destroyed since
};

// Since the last Clear; empty and overflowed() when more changed than it holds.
std::span<const Entry> Listed();
bool overflowed();
void Clear();

// Transform's own report of a change.
void Note(uint32_t handleIndex, uint32_t handleGeneration);

}  // namespace core::TransformChanges
