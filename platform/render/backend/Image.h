#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render {

// RGBA8 pixels, rows from top to bottom as in image files.
class Image {
public:
    Image() = default;
    Image(int width, int height);  // transparent black

    [[nodiscard]] static std::optional<Image> LoadPng(const std::string& path, std::string& error);
    [[nodiscard]] static std::optional<Image> DecodePng(std::span<const uint8_t> bytes,
                                                        std::string& error);
    [[nodiscard]] bool SavePng(const std::string& path, std::string& error) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }

    // x from the left, y from the top.
    const uint8_t* Pixel(int x, int y) const { return &pixels_[(size_t(y) * width_ + x) * 4]; }
    uint8_t* Pixel(int x, int y) { return &pixels_[(size_t(y) * width_ + x) * 4]; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace render
