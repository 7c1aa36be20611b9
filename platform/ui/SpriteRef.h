#pragma once
// A picture asset by path ("Balls/ball3" is assets/Balls/ball3.png). The
// renderer loads the texture when it first draws it and keeps its handle
// here, so a picture is looked up once, not every frame.
#include <string>

#include "platform/core/Reflection.h"

namespace ui {

class SpriteRef {
public:
    SpriteRef() = default;
    explicit SpriteRef(std::string assetPath) : path(std::move(assetPath)) {}

    std::string path;  // empty: no picture

    bool empty() const { return path.empty(); }
    // Size in pixels from the PNG header; (0, 0) when the file is missing or unreadable.
    core::Vector2 nativeSize() const;

    // The renderer's handle for `path`: -1 until it has been asked, 0 when it failed to load.
    int textureId() const;
    void SetTextureId(int id) const;

    bool operator==(const SpriteRef& other) const { return path == other.path; }

private:
    // Both caches belong to the path they were filled for; a new path starts them afresh.
    void ForgetIfPathChanged() const;
    mutable std::string cachedPath_;
    mutable int textureId_ = -1;
    mutable bool sizeRead_ = false;
    mutable core::Vector2 size_{0, 0};
};

}  // namespace ui

namespace core {

// Written as the asset path; a missing file is a load error.
template <>
struct FieldCodec<ui::SpriteRef> {
    static void Read(ui::SpriteRef& out, const Json& value, LoadContext& ctx);
    static Json Write(const ui::SpriteRef& sprite) {
        return sprite.empty() ? Json(nullptr) : Json(sprite.path);
    }
};

}  // namespace core
