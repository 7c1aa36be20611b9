/*
 * Backend-independent helpers: LoadTexture passes a decoded PNG to CreateTexture, or returns an
 * empty handle if decoding fails; SavePng writes what ReadPixels returns.
 */
#include "platform/render/backend/RenderDevice.h"

namespace render {

TextureHandle RenderDevice::LoadTexture(const std::string& pngPath, std::string& error,
                                        const TextureOptions& options) {
    const auto image = Image::LoadPng(pngPath, error);
    return image ? CreateTexture(*image, options) : TextureHandle{};
}

bool RenderDevice::SavePng(const std::string& path, std::string& error) {
    return ReadPixels().SavePng(path, error);
}

}  // namespace render
