#pragma once
// The board in one SQLite file. Every statement that carries a value is
// prepared once and bound, so no name can change what a query does.
#include <memory>
#include <mutex>
#include <string>

#include "services/leaderboard/LeaderBoardStorage.h"

struct sqlite3;

class SqliteLeaderBoardStorage final : public LeaderBoardStorage {
public:
    // Opens the board in `file`, creating it when missing (":memory:" keeps it
    // in memory). nullptr, with `error` saying why, when that fails.
    static std::unique_ptr<SqliteLeaderBoardStorage> Open(const std::string& file,
                                                          std::string& error);
    ~SqliteLeaderBoardStorage() override;

    bool Submit(std::string_view name, int32_t level, int32_t coins) override;
    bool SubmitAll(const std::vector<LeaderBoardScore>& scores) override;
    std::optional<std::vector<LeaderBoardEntry>> Top(int count) override;
    std::optional<std::vector<LeaderBoardEntry>> Find(std::string_view name) override;

private:
    struct Statements;
    SqliteLeaderBoardStorage(sqlite3* database, std::unique_ptr<Statements> statements);
    bool SubmitLocked(std::string_view name, int32_t level, int32_t coins);

    // The service answers on several threads and the statements are shared.
    std::mutex mutex_;
    sqlite3* database_;
    std::unique_ptr<Statements> statements_;
};
