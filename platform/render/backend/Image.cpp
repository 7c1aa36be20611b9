/*
 * Turns image files or encoded bytes into RGBA8 pixels and writes pixels back out as PNG, using
 * stb. Both ways of reading end in FromStb, which copies stb's buffer into an Image; failures come
 * back as an empty result or false, with the reason in error.
 */
#include "platform/render/backend/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <memory>

namespace render {

namespace {

std::optional<Image> FromStb(stbi_uc* data, int width, int height, std::string& error,
                             const std::string& source) {
    if (!data) {
        error = source + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return std::nullopt;
    }
    // Owned before the Image allocates, so stb's buffer is freed even if that allocation throws.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> owned(data, &stbi_image_free);
    Image image(width, height);
    // The sizes agree because both callers ask stb for 4 channels, whatever the source holds.
    std::memcpy(image.Pixels().data(), data, image.Pixels().size());
    return image;
}

}  // namespace

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4, 0) {}

std::optional<Image> Image::LoadPng(const std::string& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    return FromStb(data, width, height, error, path);
}

std::optional<Image> Image::DecodePng(std::span<const uint8_t> bytes, std::string& error) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > size_t(INT_MAX)) {
        error = "image data too large";
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    return FromStb(data, width, height, error, "image data");
}

bool Image::SavePng(const std::string& path, std::string& error) const {
    if (Empty()) {
        error = path + ": no pixels to save";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        error = path + ": cannot write PNG";
        return false;
    }
    return true;
}

}  // namespace render
