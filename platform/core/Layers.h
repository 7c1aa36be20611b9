#pragma once
// The 32 named layers and the tags of the project settings asset.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace core {

class Layers {
public:
    static constexpr int kCount = 32;
    // Reads "layers" (an array of up to 32 names, index = layer) from the settings.
    static bool Load(const Json& settings, std::string& error);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // A mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static uint32_t MaskOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    static constexpr uint32_t kEverything = 0xffffffffu;

    static void ResetToDefaults();
};

}  // namespace core
