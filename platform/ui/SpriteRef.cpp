/*
 * Keeps a picture's pixel size and texture handle beside its path, and reads sprite fields from
 * JSON. The accessors call ForgetIfPathChanged first, so assigning the public path is enough to
 * drop what was cached for the old one.
 */
#include "platform/ui/SpriteRef.h"

#include <stb_image.h>

#include "platform/core/Assets.h"

namespace ui {

void SpriteRef::ForgetIfPathChanged() const {
    if (cachedPath_ == path) return;
    cachedPath_ = path;
    textureId_ = -1;
    sizeRead_ = false;
    size_ = {0, 0};
}

core::Vector2 SpriteRef::nativeSize() const {
    ForgetIfPathChanged();
    if (!sizeRead_ && !path.empty()) {
        int width = 0, height = 0, channels = 0;
        std::string file = core::Assets::FileOf(path, ".png").string();
        if (stbi_info(file.c_str(), &width, &height, &channels))
            size_ = {static_cast<float>(width), static_cast<float>(height)};
    }
    // Set even when the header could not be read, so a bad file is tried once per path.
    sizeRead_ = true;
    return size_;
}

int SpriteRef::textureId() const {
    ForgetIfPathChanged();
    return textureId_;
}

void SpriteRef::SetTextureId(int id) const {
    ForgetIfPathChanged();
    textureId_ = id;
}

}  // namespace ui

namespace core {

void FieldCodec<ui::SpriteRef>::Read(ui::SpriteRef& out, const Json& value, LoadContext& ctx) {
    if (value.is_null()) {
        out = ui::SpriteRef();
        return;
    }
    if (!value.is_string()) {
        ctx.Error("expected a sprite path");
        return;
    }
    std::string path = value.get<std::string>();
    // An empty path is accepted as no picture; after either error `out` keeps its earlier value.
    if (!path.empty() && !Assets::Exists(path, ".png")) {
        ctx.Error("missing sprite '" + path + "'");
        return;
    }
    out = ui::SpriteRef(std::move(path));
}

}  // namespace core
