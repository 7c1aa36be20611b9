#pragma once
// Where the board lives and the codes that open it. The values come from the
// build (placeholders unless the build is given real ones) and can be replaced
// at run time. They are never logged or shown: the codes are the board's keys.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct LeaderBoardSettings {
    // Scheme and host (and port), no trailing slash. Empty: no hosted board is
    // configured, and the game runs the development service itself.
    std::string baseAddress;
    std::string privateCode;  // write code, only in the add request
    std::string public_code;  // read code, in both read requests

    // Returns a value for a key, or nothing to keep the build value.
    using Lookup = std::function<std::optional<std::string>(std::string_view key)>;

    // The build values, each replaced by what `lookup` gives for its key:
    // "LeaderBoardBaseAddress", "LeaderBoardPrivateCode", "LeaderBoardPublicCode".
    static LeaderBoardSettings Load(const Lookup& lookup);
    static LeaderBoardSettings FromBuild();
    // Load from the environment: ARCHERY_LEADERBOARD_BASE_ADDRESS,
    // ARCHERY_LEADERBOARD_PRIVATE_CODE, ARCHERY_LEADERBOARD_PUBLIC_CODE.
    static LeaderBoardSettings FromEnvironment();

    // Empty when the values can be put into request addresses as they are;
    // otherwise a message naming the bad setting (never quoting its value).
    std::string Problem() const;
};
