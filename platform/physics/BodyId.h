#pragma once
// A body of the physics world named by slot and generation, like a live
// handle: once the body is gone its slot is reused with a new generation,
// so an old id can never reach the new body. Bullet's user indices hold one.
#include <cstdint>

namespace physics {

struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no body

    bool valid() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

}  // namespace physics
