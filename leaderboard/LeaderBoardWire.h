#pragma once
// The leaderboard's wire format: names in the form the service keeps them, the
// three request addresses, and reading response bodies into records.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/LeaderBoardSettings.h"
#include "leaderboard/PlayerData.h"

namespace LeaderBoardWire {

// Keeps only ASCII letters, digits and spaces, in order: names must need no
// escaping on the wire and must survive the space/underscore round trip.
std::string Filtered(std::string_view actual);
// Spaces become underscores (the wire form) ...
std::string ConvertedURL(std::string_view actual);
// ... and back.
std::string ConvertedName(std::string_view actual);

// One record per line of the trimmed body. An empty body is an empty board (no
// records). nullopt when any line cannot be read: the body as a whole is then
// unreadable, as an error page or a garbled reply would be.
[[nodiscard]] std::optional<std::vector<PlayerData>> GetPlayerData(std::string_view text);

// Full request addresses. Names arrive in wire form; any character that a
// filtered name cannot hold is percent-encoded, so no name can change the path.
std::string GetAddURL(const LeaderBoardSettings& settings, std::string_view name, int level,
                      int coins);
std::string GetTopURL(const LeaderBoardSettings& settings, int count);
std::string GetRankURL(const LeaderBoardSettings& settings, std::string_view name);

}  // namespace LeaderBoardWire
