/*
 * Keeps saves under the home folder, or under the working directory when HOME is not set.
 */
#include <cstdlib>

#include "platform/core/DataFolder.h"

namespace core::DataFolder {

std::filesystem::path Default() {
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/archery";
}

void Persist() {}

const char* JournalMode() {
    return "WAL";
}

}  // namespace core::DataFolder
