#pragma once
// The board in a Redis server, so several service processes can share it and
// rank and range stay logarithmic at millions of entries.
//
// One sorted set holds every entry as a member whose bytes sort in board
// order: all scores are 0, so Redis orders members byte by byte, and each
// member starts with the level and coins (inverted, so highest sorts first)
// and the entry's arrival number, then carries the time and the name:
//
//   LLLLLLLL CCCCCCCC AAAAAAAAAAAAAAAA | updated | name      (hex, no spaces)
//
// A hash maps each name to its member. Submitting runs as one script, so two
// services that submit the same name at once still leave one entry.
#include <mutex>
#include <string>
#include <vector>

#include "services/leaderboard/LeaderBoardStorage.h"

struct redisContext;

class RedisLeaderBoardStorage final : public LeaderBoardStorage {
public:
    // Connects to the server and loads the scripts; nullptr, with `error`
    // saying why, when the server does not answer.
    static std::unique_ptr<RedisLeaderBoardStorage> Open(const std::string& host, int port,
                                                         std::string& error);
    ~RedisLeaderBoardStorage() override;

    bool Submit(std::string_view name, int32_t level, int32_t coins) override;
    bool SubmitAll(const std::vector<LeaderBoardScore>& scores) override;
    std::optional<std::vector<LeaderBoardEntry>> Top(int count) override;
    std::optional<std::vector<LeaderBoardEntry>> Find(std::string_view name) override;

private:
    class Connection;
    RedisLeaderBoardStorage(std::string host, int port);
    // A connection of the pool, made when none is free; a broken one is
    // dropped on return and replaced by the next caller, so the service
    // recovers by itself when Redis restarts.
    Connection Take();

    // A script's text, its key count and the digest Redis knows it by.
    struct Script {
        const char* text;
        const char* keys;
        std::string sha;
    };

    std::string host_;
    int port_;
    Script submit_;
    Script find_;
    std::mutex mutex_;
    std::vector<redisContext*> idle_;
};
