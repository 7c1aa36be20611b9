#pragma once

#include <cstdint>

namespace render {

// GPU resources are addressed by id; 0 is "none", so a default handle is empty.
struct MeshHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};

struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TextureHandle, TextureHandle) = default;
};

}  // namespace render
