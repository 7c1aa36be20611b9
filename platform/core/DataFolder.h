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

// The SQLite journal mode for databases kept there: write-ahead on a disk,
// where a write appends to the log; a rollback journal in the page, whose
// folder is copied file by file after each write, so a copy holds the
// database file alone instead of a log that grows up to megabytes.
const char* JournalMode();

}  // namespace core::DataFolder
