#pragma once
// Where the leaderboard service keeps its board. One entry per name; the board
// order is level, then coins, both highest first, and on a tie the name that
// arrived first (a later submission keeps the entry's place among its ties).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LeaderBoardEntry {
    std::string name;  // wire form, as submitted
    int32_t level = 0;
    int32_t coins = 0;
    std::string updated;   // time of the last submission, ISO 8601 in UTC
    int64_t position = 0;  // zero-based place on the whole board
};

// One submission: a name with its two numbers.
struct LeaderBoardScore {
    std::string name;
    int32_t level = 0;
    int32_t coins = 0;
};

class LeaderBoardStorage {
public:
    virtual ~LeaderBoardStorage() = default;

    // Adds the name, or replaces the numbers of the entry it already has.
    // False when the storage itself failed.
    [[nodiscard]] virtual bool Submit(std::string_view name, int32_t level, int32_t coins) = 0;
    // Submits every score in order, as one import (a transaction, a pipeline):
    // how a board is seeded with many players at once.
    [[nodiscard]] virtual bool SubmitAll(const std::vector<LeaderBoardScore>& scores) = 0;
    // The first `count` entries in board order; nullopt when the storage failed.
    [[nodiscard]] virtual std::optional<std::vector<LeaderBoardEntry>> Top(int count) = 0;
    // The entry of `name`, none or one; nullopt when the storage failed.
    [[nodiscard]] virtual std::optional<std::vector<LeaderBoardEntry>> Find(
        std::string_view name) = 0;
};

// Opens the storage a service setting names: "sqlite:PATH" (a file, created
// when missing) or "redis://HOST:PORT" (a running Redis server). nullptr, with
// `error` saying why, for any other form or when the storage cannot be opened.
std::unique_ptr<LeaderBoardStorage> OpenLeaderBoardStorage(const std::string& setting,
                                                           std::string& error);

// The current time as the entries carry it, ISO 8601 in UTC to the second.
std::string LeaderBoardTimeNow();
