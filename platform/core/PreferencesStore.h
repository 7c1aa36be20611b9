#pragma once
// The persisted key-value store: integer, float and string values under
// string keys, each written at once. On SQLite in WAL mode, so a write
// returns quickly and survives the process being killed right after; in the
// web page it keeps a rollback journal and its folder is then copied to
// IndexedDB (DataFolder::Persist, DataFolder::JournalMode).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class PreferencesStore {
public:
    // Opens (or creates) the store file. A store that cannot be opened or is
    // corrupt is moved aside (never overwritten) and a fresh one is used; if
    // even that fails, values live in memory for this run. Returns false then.
    static bool Open(const std::filesystem::path& file);
    static void Close();
    static const std::filesystem::path& File();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // Everything written so far into the store file itself (and, in the web
    // page, into the browser's storage at once): before the app may be ended.
    static void Flush();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    struct Entry {
        std::string key;
        enum class Kind { Int, Float, String } kind;
        long long intValue = 0;
        double floatValue = 0;
        std::string stringValue;
    };
    static std::vector<Entry> All();

    // "KEY=VALUE": the key's known type decides (see PersistedKeys), else the
    // value's form: whole number, decimal number, or text. False on a bad form.
    static bool SetFromText(std::string_view assignment, std::string& error);
};

// Keys whose type is declared by a persisted property, so text settings can be typed.
class PersistedKeys {
public:
    enum class Kind { Int, Float, String };
    static void Declare(std::string_view key, Kind kind);
    static bool Find(std::string_view key, Kind& kind);
};

}  // namespace core
