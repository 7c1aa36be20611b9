#pragma once
// A JSON picture of the running game, so it can be checked from outside:
// every object (path, activity, world pose, tag, layer, label texts, designer
// fields of its components), the time scale, the scene and the preferences.
#include <filesystem>

#include "platform/core/Reflection.h"

namespace core {

Json DumpWorld();
bool WriteDump(const std::filesystem::path& file);

}  // namespace core
