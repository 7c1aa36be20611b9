#pragma once
// Where the game keeps what it saves. Each platform has its own backend: a
// folder in the user's home on a desktop, a folder kept in the browser's
// IndexedDB in the web page (loaded before the game starts).
#include <filesystem>

namespace core::DataFolder {

// The folder used when the command line names none.
std::filesystem::path Default();

// Makes what was just written there survive the process or the tab being
// closed. Files on a desktop disk already do; the page copies the folder to
// IndexedDB in the background, coalescing writes that come close together.
void Persist();

}  // namespace core::DataFolder
