/*
 * Keeps the table of 32 layer names and converts between names, indices and bit masks. Load
 * replaces the table from the project settings, and the lookups read whatever is in place at the
 * time. A layer without a name holds an empty string.
 */
#include "platform/core/Layers.h"

#include <array>

namespace core {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::ResetToDefaults() {
    auto& n = Names();
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

bool Layers::Load(const Json& settings, std::string& error) {
    auto it = settings.find("layers");
    // Settings without the key keep the current names and count as success.
    if (it == settings.end()) return true;
    if (!it->is_array() || it->size() > kCount) {
        error = "'layers' must be an array of at most 32 names";
        return false;
    }
    auto& n = Names();
    // The list replaces the names and is not merged with them: three entries leave layers 3 to 31
    // unnamed.
    n = {};
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string()) {
            error = "'layers[" + std::to_string(i) + "]' must be a name";
            return false;
        }
        n[i] = (*it)[i].get<std::string>();
    }
    if (n[0] != "Default") {
        error = "layer 0 must be \"Default\"";
        n[0] = "Default";
        return false;
    }
    return true;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers are empty strings, so an empty name would otherwise match the first of them,
    // layer 3 by default.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[layer];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, which MaskOf turns into 0. By default "Default" and "UI" give 1 |
    // 32 = 33.
    for (auto name : names) mask |= MaskOf(NameToLayer(name));
    return mask;
}

}  // namespace core
