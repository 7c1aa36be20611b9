#include "services/leaderboard/SqliteLeaderBoardStorage.h"

#include <sqlite3.h>

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS entries (
    id      INTEGER PRIMARY KEY,
    name    TEXT    NOT NULL UNIQUE,
    level   INTEGER NOT NULL,
    coins   INTEGER NOT NULL,
    updated TEXT    NOT NULL
);
CREATE INDEX IF NOT EXISTS entries_in_board_order ON entries (level DESC, coins DESC, id);
)sql";

// The row id keeps its value on update, so a tie goes to the name that came first.
constexpr const char* kSubmit = R"sql(
INSERT INTO entries (name, level, coins, updated)
VALUES (?1, ?2, ?3, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
ON CONFLICT (name) DO UPDATE
SET level = excluded.level, coins = excluded.coins, updated = excluded.updated
)sql";

// Walks the board-order index and stops at the count; the positions are the
// row numbers (the last column only keeps the column layout of kFind).
constexpr const char* kTop = R"sql(
SELECT name, level, coins, updated, 0
FROM entries
ORDER BY level DESC, coins DESC, id
LIMIT ?1
)sql";

// The place is the count of entries ahead, in three counts that each walk one
// range of the board-order index (one count with OR makes SQLite collect row
// ids first, ten times slower): it grows with the place, and is far cheaper
// than numbering the whole board.
constexpr const char* kFind = R"sql(
SELECT name, level, coins, updated,
       (SELECT COUNT(*) FROM entries AS ahead WHERE ahead.level > entry.level) +
       (SELECT COUNT(*) FROM entries AS ahead
        WHERE ahead.level = entry.level AND ahead.coins > entry.coins) +
       (SELECT COUNT(*) FROM entries AS ahead
        WHERE ahead.level = entry.level AND ahead.coins = entry.coins AND ahead.id < entry.id)
FROM entries AS entry
WHERE name = ?1
)sql";

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Leaves a shared statement ready for the next caller, whatever happened.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

bool BindName(sqlite3_stmt* statement, int index, std::string_view name) {
    return sqlite3_bind_text(statement, index, name.data(), static_cast<int>(name.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

std::string TextColumn(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

std::optional<std::vector<LeaderBoardEntry>> ReadEntries(sqlite3_stmt* statement) {
    std::vector<LeaderBoardEntry> entries;
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) return entries;
        if (step != SQLITE_ROW) return std::nullopt;
        LeaderBoardEntry& entry = entries.emplace_back();
        entry.name = TextColumn(statement, 0);
        entry.level = sqlite3_column_int(statement, 1);
        entry.coins = sqlite3_column_int(statement, 2);
        entry.updated = TextColumn(statement, 3);
        entry.position = sqlite3_column_int64(statement, 4);
    }
}

}  // namespace

struct SqliteLeaderBoardStorage::Statements {
    Statement submit;
    Statement top;
    Statement find;
};

std::unique_ptr<SqliteLeaderBoardStorage> SqliteLeaderBoardStorage::Open(const std::string& file,
                                                                         std::string& error) {
    sqlite3* database = nullptr;
    auto fail = [&](std::string what) {
        error = what + ": " + (database ? sqlite3_errmsg(database) : "out of memory");
        sqlite3_close(database);
        return nullptr;
    };
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return fail("cannot open the board " + file);
    // Another process (a second service, a shell) may hold the file briefly.
    sqlite3_busy_timeout(database, 2000);
    // Readers no longer wait for a writer, and a submission is one append to
    // the log instead of a synced journal: safe when the process dies, and a
    // power cut loses at most the last submissions.
    sqlite3_exec(database, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    if (sqlite3_exec(database, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot set up the board " + file);

    auto statements = std::make_unique<Statements>();
    auto prepare = [&](const char* sql, Statement& into) {
        sqlite3_stmt* statement = nullptr;
        const bool prepared = sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT,
                                                 &statement, nullptr) == SQLITE_OK;
        into.reset(statement);
        return prepared;
    };
    if (!prepare(kSubmit, statements->submit) || !prepare(kTop, statements->top) ||
        !prepare(kFind, statements->find)) {
        statements.reset();
        return fail("cannot read the board " + file);
    }
    return std::unique_ptr<SqliteLeaderBoardStorage>(
        new SqliteLeaderBoardStorage(database, std::move(statements)));
}

SqliteLeaderBoardStorage::SqliteLeaderBoardStorage(sqlite3* database,
                                                   std::unique_ptr<Statements> statements)
    : database_(database), statements_(std::move(statements)) {}

SqliteLeaderBoardStorage::~SqliteLeaderBoardStorage() {
    statements_.reset();  // statements must be gone before the connection closes
    sqlite3_close(database_);
}

bool SqliteLeaderBoardStorage::Submit(std::string_view name, int32_t level, int32_t coins) {
    std::lock_guard lock(mutex_);
    return SubmitLocked(name, level, coins);
}

bool SqliteLeaderBoardStorage::SubmitAll(const std::vector<LeaderBoardScore>& scores) {
    std::lock_guard lock(mutex_);
    // One transaction: one write to the disk instead of one per entry, and all or none.
    if (sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    for (const LeaderBoardScore& score : scores) {
        if (!SubmitLocked(score.name, score.level, score.coins)) {
            sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteLeaderBoardStorage::SubmitLocked(std::string_view name, int32_t level, int32_t coins) {
    sqlite3_stmt* statement = statements_->submit.get();
    ResetOnExit reset(statement);
    return BindName(statement, 1, name) && sqlite3_bind_int(statement, 2, level) == SQLITE_OK &&
           sqlite3_bind_int(statement, 3, coins) == SQLITE_OK &&
           sqlite3_step(statement) == SQLITE_DONE;
}

std::optional<std::vector<LeaderBoardEntry>> SqliteLeaderBoardStorage::Top(int count) {
    // SQLite reads a negative limit as no limit at all.
    if (count <= 0) return std::vector<LeaderBoardEntry>{};
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->top.get();
    ResetOnExit reset(statement);
    if (sqlite3_bind_int(statement, 1, count) != SQLITE_OK) return std::nullopt;
    auto entries = ReadEntries(statement);
    if (entries)
        for (size_t i = 0; i < entries->size(); ++i)
            (*entries)[i].position = static_cast<int64_t>(i);
    return entries;
}

std::optional<std::vector<LeaderBoardEntry>> SqliteLeaderBoardStorage::Find(std::string_view name) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->find.get();
    ResetOnExit reset(statement);
    if (!BindName(statement, 1, name)) return std::nullopt;
    return ReadEntries(statement);
}
