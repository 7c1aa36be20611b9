#include <string>
#include <string_view>

#include "leaderboard/LeaderBoardWire.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

}  // namespace

int Wire(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A body: records, or nothing at all; a name read off the wire never keeps an underscore.
    if (auto records = LeaderBoardWire::GetPlayerData(text))
        for (const auto& record : *records)
            if (record.name.find('_') != std::string::npos) __builtin_trap();

    // One line, as the player's own entry is read.
    PlayerData own;
    (void)own.Parse(text);

    // A typed name: only name characters survive, the wire form round-trips
    // and no address it makes leaves its path.
    const std::string name = LeaderBoardWire::Filtered(text);
    for (char c : name)
        if (!NameChar(c)) __builtin_trap();
    if (LeaderBoardWire::ConvertedName(LeaderBoardWire::ConvertedURL(name)) != name)
        __builtin_trap();
    LeaderBoardSettings settings;
    settings.baseAddress = "http://127.0.0.1:1";
    const std::string wire = LeaderBoardWire::ConvertedURL(text);
    for (const std::string& url : {LeaderBoardWire::GetAddURL(settings, wire, 1, 2),
                                   LeaderBoardWire::GetRankURL(settings, wire)}) {
        const std::string_view path = std::string_view(url).substr(settings.baseAddress.size());
        if (path.find_first_of("?#\\ \r\n") != std::string_view::npos ||
            path.find("/../") != std::string_view::npos)
            __builtin_trap();
    }
    return 0;
}

}  // namespace fuzz
