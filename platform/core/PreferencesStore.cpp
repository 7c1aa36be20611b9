/*
 * Stores typed values under string keys in one SQLite table, with an in-memory map taking over
 * whenever no database is open. Open tries the file, moves a damaged one aside and tries once
 * more; a null db pointer afterwards is what sends reads, writes and deletions to the map. The
 * typed getters and setters go through Read and Write, which reuse the statements that TryOpen
 * prepared in one process-wide Store. Text settings take their type from the declared keys first,
 * and from the form of the text otherwise.
 */
#include "platform/core/PreferencesStore.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace core {
namespace {

// Absent is its own alternative: an optional around the variant trips GCC 12's
// maybe-uninitialized check under the sanitizers.
using Value = std::variant<std::monostate, long long, double, std::string>;

bool Present(const Value& v) {
    return !std::holds_alternative<std::monostate>(v);
}

// The three statements belong to db: TryOpen prepares them together, and they have to be released
// before the connection closes.
struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    std::filesystem::path file;
    // Used when no database could be opened at all, so the run still works.
    std::map<std::string, Value, std::less<>> memory;
    bool writeFailing = false;  // the last write failed and was logged
};

Store& S() {
    static Store s;
    return s;
}

// Statements go before the connection, as sqlite3_close refuses while one is still open.
// Finalizing a null statement does nothing, so this also cleans up after a half-finished open.
// Clearing db is what switches the store to memory.
void Finalize(Store& s) {
    sqlite3_finalize(s.get);
    sqlite3_finalize(s.put);
    sqlite3_finalize(s.del);
    s.get = s.put = s.del = nullptr;
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

// Why a store could not be opened: only a damaged file is moved aside; a
// folder that cannot be written or a full disk leaves every file as it is.
struct OpenResult {
    int code = SQLITE_OK;
    std::string message;
    bool ok() const { return code == SQLITE_OK; }
    // The low byte of an extended code is its primary code: 779 (SQLITE_CORRUPT_INDEX) masked with
    // 0xff gives 11, which is SQLITE_CORRUPT.
    bool damaged() const {
        return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
    }
};

// Copies the message into a string at once, because SQLite's text belongs to the connection, which
// the caller may close next. Without a connection only the general text for the code is left.
OpenResult Failure(sqlite3* db, int code) {
    return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

// The check returns a single row reading "ok" for a sound file, and otherwise rows describing the
// problems; the first of those becomes the message, under a code that damaged() recognises.
OpenResult CheckHealth(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    OpenResult result;
    if (int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        rc != SQLITE_OK) {
        result = Failure(db, sqlite3_extended_errcode(db));
    } else if (int step = sqlite3_step(check); step != SQLITE_ROW) {
        result = Failure(db, sqlite3_extended_errcode(db));
    } else if (std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) !=
               "ok") {
        result = {SQLITE_CORRUPT, reinterpret_cast<const char*>(sqlite3_column_text(check, 0))};
    }
    // The column text dies with the statement, so it was copied into result before this. After a
    // failed prepare check is still null, and this does nothing.
    sqlite3_finalize(check);
    return result;
}

// Leaves s either with an open connection and three ready statements or, on failure, with all four
// pointers null, so that Open can try again or fall back to memory.
OpenResult TryOpen(Store& s, const std::filesystem::path& file) {
    // A store made just now has nothing to check (the check is most of an
    // open's time in a page, where each part of SQLite compiles on first use).
    std::error_code ec;
    // For a missing file file_size returns the largest possible number and sets ec, so the size
    // alone would look like an existing store. An empty file counts as new.
    const bool existed = std::filesystem::file_size(file, ec) > 0 && !ec;
    if (int rc = sqlite3_open_v2(file.string().c_str(), &s.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK) {
        // A failed open usually still hands back a connection; its error has to be read before
        // Finalize closes it.
        OpenResult failed = Failure(s.db, sqlite3_extended_errcode(s.db));
        Finalize(s);
        return failed;
    }
    sqlite3_extended_result_codes(s.db, 1);
    // Waits up to two seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(s.db, 2000);
    const std::string setup = Concat(
        "PRAGMA journal_mode=", DataFolder::JournalMode(), ";",
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;");
    // The check runs before the setup script, which may write to the file, so a damaged store can
    // be moved aside as it was found.
    OpenResult result = existed ? CheckHealth(s.db) : OpenResult{};
    // Evaluation stops at the first call that fails, so the error read below belongs to that call.
    if (result.ok() &&
        (sqlite3_exec(s.db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
         sqlite3_prepare_v2(s.db, "SELECT value FROM prefs WHERE key = ?1", -1, &s.get, nullptr) !=
             SQLITE_OK ||
         sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                            &s.put, nullptr) != SQLITE_OK ||
         sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.del, nullptr) !=
             SQLITE_OK))
        result = Failure(s.db, sqlite3_extended_errcode(s.db));
    if (!result.ok()) Finalize(s);
    return result;
}

// The -wal and -shm files move along with the database, as a log left behind would not belong to
// the fresh file. One stamp marks the whole set: with stamp 123, prefs.db-wal becomes
// prefs.db.corrupt-123-wal. A rename that fails is passed over, and the next TryOpen then meets
// the same file again.
void MoveAside(const std::filesystem::path& file) {
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = file.string() + suffix;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::path to = file.string() + ".corrupt-" + std::to_string(stamp) + suffix;
        std::filesystem::rename(from, to, ec);
    }
}

// A missing key, a NULL, a blob and a failed step all give the absent alternative, which the
// getters turn into their default.
Value Read(std::string_view key) {
    Store& s = S();
    if (!s.db) {
        auto it = s.memory.find(key);
        if (it == s.memory.end()) return {};
        return it->second;
    }
    // A statement that has been stepped must be reset before it takes a new binding.
    sqlite3_reset(s.get);
    sqlite3_bind_text(s.get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.get) != SQLITE_ROW) return {};
    switch (sqlite3_column_type(s.get, 0)) {
        case SQLITE_INTEGER:
            return Value(static_cast<long long>(sqlite3_column_int64(s.get, 0)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(s.get, 0));
        case SQLITE_TEXT:
            return Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s.get, 0))));
        default:
            return {};
    }
}

// Replaces an earlier value whatever its type was. The value column has no declared type, so
// SQLite keeps each value as it was bound: 1.0 stays a float and does not turn into an integer.
void Write(std::string_view key, const Value& value) {
    Store& s = S();
    if (!s.db) {
        s.memory[std::string(key)] = value;
        return;
    }
    sqlite3_reset(s.put);
    sqlite3_bind_text(s.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The setters pass a number or text, so exactly one of these three binds the second parameter.
    if (auto* i = std::get_if<long long>(&value)) sqlite3_bind_int64(s.put, 2, *i);
    if (auto* f = std::get_if<double>(&value)) sqlite3_bind_double(s.put, 2, *f);
    if (auto* t = std::get_if<std::string>(&value))
        sqlite3_bind_text(s.put, 2, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.put) == SQLITE_DONE) {
        s.writeFailing = false;
    } else if (!s.writeFailing) {
        // A full disk fails every write after it: say so once, not once a frame.
        s.writeFailing = true;
        LogError("preferences: writing '", key, "' failed: ", sqlite3_errmsg(s.db),
                 "; later writes that fail are not logged again until one succeeds");
    }
    sqlite3_reset(s.put);
    DataFolder::Persist();
}

// Built on first use, because persisted statics in other source files declare their keys while
// static construction is still under way.
std::map<std::string, PersistedKeys::Kind, std::less<>>& DeclaredKeys() {
    static std::map<std::string, PersistedKeys::Kind, std::less<>> keys;
    return keys;
}

}  // namespace

// May be called again: the previous store is closed first, and values held in memory are dropped
// with it. Only damage leads to a second attempt. True can therefore also mean an empty store that
// replaced a damaged one.
bool PreferencesStore::Open(const std::filesystem::path& file) {
    Store& s = S();
    Close();
    s.file = file;
    s.writeFailing = false;
    std::error_code ec;
    // An error here is not reported by itself: without the folder TryOpen fails too, and its
    // message is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    OpenResult opened = TryOpen(s, file);
    if (opened.ok()) return true;
    if (opened.damaged()) {
        LogError("preferences: ", file.string(), " is damaged (", opened.message,
                 "); moved aside, starting from defaults");
        MoveAside(file);
        opened = TryOpen(s, file);
        if (opened.ok()) return true;
    }
    // After a second attempt, opened holds that attempt's result, so the message gives the latest
    // reason.
    LogError("preferences: ", file.string(), " cannot be opened or created (", opened.message,
             "); nothing was moved, values are kept for this run only");
    return false;
}

// Works with nothing open as well. File() keeps the last path, and until the next Open new values
// go to the memory map.
void PreferencesStore::Close() {
    Store& s = S();
    Finalize(s);
    s.memory.clear();
}

const std::filesystem::path& PreferencesStore::File() {
    return S().file;
}

// Floats are cut toward zero, so a stored 2.9 reads as 2. The bound is 2^31: 2147483647.5 still
// passes and becomes 2147483647, while larger values, infinity and NaN would make the cast
// undefined. Text gives the default.
int PreferencesStore::GetInt(std::string_view key, int defaultValue) {
    Value v = Read(key);
    if (auto* i = std::get_if<long long>(&v)) return static_cast<int>(*i);
    // A damaged or foreign store may hold any number: out of range reads as the default.
    if (auto* f = std::get_if<double>(&v))
        return std::isfinite(*f) && std::abs(*f) < 2147483648.0 ? static_cast<int>(*f)
                                                                : defaultValue;
    return defaultValue;
}

// A finite double too large for a float, such as 1e300, gives the default, and so does infinity.
// Integers are converted, exactly up to 2^24 in size; beyond that they round, so 16777217 reads as
// 16777216.
float PreferencesStore::GetFloat(std::string_view key, float defaultValue) {
    Value v = Read(key);
    if (auto* f = std::get_if<double>(&v))
        return std::abs(*f) <= std::numeric_limits<float>::max() || std::isnan(*f)
                   ? static_cast<float>(*f)
                   : defaultValue;
    if (auto* i = std::get_if<long long>(&v)) return static_cast<float>(*i);
    return defaultValue;
}

// Numbers are not turned into text: a key that holds 5 gives the default here.
std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) {
    Value v = Read(key);
    if (auto* t = std::get_if<std::string>(&v)) return *t;
    return std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    Write(key, Value(static_cast<long long>(value)));
}
void PreferencesStore::SetFloat(std::string_view key, float value) {
    Write(key, Value(static_cast<double>(value)));
}
void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Value(std::string(value)));
}
// The type does not matter, but a row whose value is NULL or a blob counts as missing.
bool PreferencesStore::HasKey(std::string_view key) {
    return Present(Read(key));
}

void PreferencesStore::Flush() {
    Store& s = S();
    // Writes sit in the write-ahead log until a checkpoint moves them into the file.
    if (s.db)
        sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Comes after the checkpoint, so that the database file is up to date when the folder is
    // copied.
    DataFolder::Persist();
}

// Deleting a key that does not exist is no error in either store.
void PreferencesStore::DeleteKey(std::string_view key) {
    Store& s = S();
    if (!s.db) {
        if (auto it = s.memory.find(key); it != s.memory.end()) s.memory.erase(it);
        return;
    }
    sqlite3_reset(s.del);
    sqlite3_bind_text(s.del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(s.del);
    sqlite3_reset(s.del);
    DataFolder::Persist();
}

// Removes the rows but keeps the table, so the prepared statements go on working.
void PreferencesStore::DeleteAll() {
    Store& s = S();
    s.memory.clear();
    if (s.db) sqlite3_exec(s.db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    DataFolder::Persist();
}

// Sorted by key from either source: the map is ordered, and the query asks for it. Keys are
// collected first and each value is then fetched through Read, which keeps the handling of column
// types in one place.
std::vector<PreferencesStore::Entry> PreferencesStore::All() {
    std::vector<Entry> all;
    Store& s = S();
    auto add = [&](const std::string& key, const Value& v) {
        // Starts as an Int of zero, so only floats and text have to change the kind.
        Entry e{key, Entry::Kind::Int, 0, 0, {}};
        if (auto* i = std::get_if<long long>(&v)) e.intValue = *i;
        if (auto* f = std::get_if<double>(&v)) {
            e.kind = Entry::Kind::Float;
            e.floatValue = *f;
        }
        if (auto* t = std::get_if<std::string>(&v)) {
            e.kind = Entry::Kind::String;
            e.stringValue = *t;
        }
        all.push_back(std::move(e));
    };
    if (!s.db) {
        for (auto& [k, v] : s.memory) add(k, v);
        return all;
    }
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(s.db, "SELECT key FROM prefs ORDER BY key", -1, &q, nullptr);
    std::vector<std::string> keys;
    while (q && sqlite3_step(q) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    // If the prepare failed, q is null: the loop above ran zero times and the list comes back
    // empty.
    sqlite3_finalize(q);
    for (auto& k : keys)
        if (Value v = Read(k); Present(v)) add(k, v);
    return all;
}

// Splits at the first '=', so name=a=b stores a=b under name. A declared key must parse as its
// type; for others the form decides: 12 is an Int, 1.5 a Float, 1.5x a String. When false is
// returned, nothing has been stored.
bool PreferencesStore::SetFromText(std::string_view assignment, std::string& error) {
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = Concat("expected KEY=VALUE, got '", assignment, "'");
        return false;
    }
    std::string_view key = assignment.substr(0, eq), text = assignment.substr(eq + 1);
    // from_chars succeeds on a leading number alone, so the end is compared too: 12ab stops after
    // 12 and is refused. It takes no plus sign either, so +5 under an undeclared key fails here
    // and then passes as a Float.
    auto asInt = [&](long long& out) {
        auto r = std::from_chars(text.data(), text.data() + text.size(), out);
        return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
    };
    // stod throws when there is no number or it overflows, and both count as no match. The used
    // length catches trailing text, as in 1.5x.
    auto asFloat = [&](double& out) {
        try {
            size_t used = 0;
            out = std::stod(std::string(text), &used);
            return used == text.size();
        } catch (...) {
            return false;
        }
    };
    PersistedKeys::Kind kind;
    long long i = 0;
    double f = 0;
    // With speed declared as Float, speed=2 is stored as a float; undeclared, it becomes an
    // integer.
    if (!PersistedKeys::Find(key, kind)) {
        kind = asInt(i)     ? PersistedKeys::Kind::Int
               : asFloat(f) ? PersistedKeys::Kind::Float
                            : PersistedKeys::Kind::String;
    }
    switch (kind) {
        case PersistedKeys::Kind::Int:
            // Parsed here again because a declared key skipped the guessing above.
            if (!asInt(i)) {
                error = Concat("'", key, "' takes a whole number");
                return false;
            }
            SetInt(key, static_cast<int>(i));
            return true;
        case PersistedKeys::Kind::Float:
            if (!asFloat(f)) {
                error = Concat("'", key, "' takes a number");
                return false;
            }
            SetFloat(key, static_cast<float>(f));
            return true;
        case PersistedKeys::Kind::String:
            SetString(key, text);
            return true;
    }
    return false;
}

// A second declaration of the same key replaces the earlier kind.
void PersistedKeys::Declare(std::string_view key, Kind kind) {
    DeclaredKeys()[std::string(key)] = kind;
}

bool PersistedKeys::Find(std::string_view key, Kind& kind) {
    auto it = DeclaredKeys().find(key);
    if (it == DeclaredKeys().end()) return false;
    kind = it->second;
    return true;
}

}  // namespace core
