/*
 * Turns a storage setting into an open board by its prefix, and formats the time the entries
 * carry. A setting of the wrong form gets the error text from here, while a failure to open gets
 * it from the storage chosen.
 */
#include "services/leaderboard/LeaderBoardStorage.h"

#include <charconv>
#include <ctime>

#include "services/leaderboard/RedisLeaderBoardStorage.h"
#include "services/leaderboard/SqliteLeaderBoardStorage.h"

std::unique_ptr<LeaderBoardStorage> OpenLeaderBoardStorage(const std::string& setting,
                                                           std::string& error) {
    constexpr std::string_view kSqlite = "sqlite:";
    constexpr std::string_view kRedis = "redis://";
    const std::string_view text = setting;
    if (text.starts_with(kSqlite) && text.size() > kSqlite.size())
        return SqliteLeaderBoardStorage::Open(std::string(text.substr(kSqlite.size())), error);
    if (text.starts_with(kRedis)) {
        const std::string_view address = text.substr(kRedis.size());
        // The last colon splits off the port, so a host may contain colons: "::1:6379" gives "::1"
        // and 6379.
        const size_t colon = address.rfind(':');
        int port = 0;
        if (colon != std::string_view::npos && colon > 0) {
            const char* first = address.data() + colon + 1;
            const char* last = address.data() + address.size();
            const auto [end, failure] = std::from_chars(first, last, port);
            // from_chars stops at the first non-digit without failing; end == last is what refuses
            // "6379x".
            if (failure == std::errc() && end == last && first != last && port > 0 && port <= 65535)
                return RedisLeaderBoardStorage::Open(std::string(address.substr(0, colon)), port,
                                                     error);
        }
    }
    error = "the storage must be sqlite:PATH or redis://HOST:PORT";
    return nullptr;
}

std::string LeaderBoardTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text takes 20 characters and its terminator.
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
