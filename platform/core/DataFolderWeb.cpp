#include <emscripten.h>

#include "platform/core/DataFolder.h"

// The folder is mounted on IndexedDB and loaded before main by DataFolderWeb.js.
// clang-format off: script, not C++
EM_JS(void, archery_persist_data_folder, (), { Module.archeryPersistDataFolder(); });
// clang-format on

namespace core::DataFolder {

std::filesystem::path Default() {
    return "/data";
}

void Persist() {
    archery_persist_data_folder();
}

const char* JournalMode() {
    return "DELETE";
}

}  // namespace core::DataFolder
