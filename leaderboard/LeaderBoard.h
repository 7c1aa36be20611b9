#pragma once
// The game's client for the online board, reached through static operations.
// Requests run as routines on a hidden "LeaderBoard" object that persists
// across scene loads, so a request started on one screen can still end after
// the scene changed; callers guard their own callbacks. Every request has a
// total time-out and a cap on the body; either, like any reply that is not a
// 2xx with a complete body, is a network failure.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/PlayerData.h"
#include "platform/core/Core.h"

class LeaderBoard : public core::Component {
public:
    using PlayerData = ::PlayerData;
    using OnResult = std::function<void(const std::string& body)>;
    using OnFailed = std::function<void()>;

    static constexpr std::chrono::milliseconds requestTimeout{10'000};
    static constexpr std::size_t maxBodyBytes = 64 * 1024;

    // The one client, created (with its object) when missing or destroyed.
    static LeaderBoard& me();

    // Adds or updates the player's entry; onResult gets the body unread.
    static void SaveData(std::string_view name, int level, int coins, OnResult onResult,
                         OnFailed onFailed);
    // The first 100 entries of the board.
    static void To100(OnResult onResult, OnFailed onFailed);
    // The entry of that name; an empty body when the name is not on the board.
    static void GetRank(std::string_view name, OnResult onResult, OnFailed onFailed);
    // Abandons every running request: none of their callbacks is ever called.
    static void StopAllRequest();

    // Letters, digits and spaces only: what a player name may hold.
    static std::string Filtered(std::string_view actual);
    // The records of a body, one per line; none for an empty body; nullopt when
    // any line cannot be read.
    [[nodiscard]] static std::optional<std::vector<PlayerData>> GetPlayerData(
        std::string_view text);

private:
    enum class Kind { Add, Top, Rank };
    static void Start(Kind kind, std::string_view name, int level, int coins, OnResult onResult,
                      OnFailed onFailed);
    core::Routine Request(Kind kind, std::string name, int level, int coins, OnResult onResult,
                          OnFailed onFailed);

    static inline core::Ref<LeaderBoard> instance_;
};
