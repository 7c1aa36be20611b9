#include "leaderboard/LeaderBoardWire.h"

namespace LeaderBoardWire {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Replaced(std::string_view text, char from, char to) {
    std::string out(text);
    for (char& c : out) {
        if (c == from) c = to;
    }
    return out;
}

// A filtered name in wire form passes unchanged; anything else is escaped so
// that a name read from elsewhere cannot add path segments or a query.
std::string PathSegment(std::string_view wireName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : wireName) {
        if (IsAsciiLetterOrDigit(c) || c == '_') {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string Filtered(std::string_view actual) {
    std::string out;
    for (char c : actual) {
        if (IsAsciiLetterOrDigit(c) || c == ' ') out += c;
    }
    return out;
}

std::string ConvertedURL(std::string_view actual) {
    return Replaced(actual, ' ', '_');
}

std::string ConvertedName(std::string_view actual) {
    return Replaced(actual, '_', ' ');
}

std::optional<std::vector<PlayerData>> GetPlayerData(std::string_view text) {
    std::vector<PlayerData> records;
    if (text.empty()) return records;

    // Trimming only the ends: an empty line inside the body is a bad line, and
    // a body of white space alone is one bad line.
    const size_t first = text.find_first_not_of(kWhiteSpace);
    const std::string_view body =
        first == std::string_view::npos
            ? std::string_view{}
            : text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    for (size_t start = 0;;) {
        const size_t feed = body.find('\n', start);
        PlayerData& record = records.emplace_back();
        if (!record.Parse(body.substr(start, feed - start))) return std::nullopt;
        if (feed == std::string_view::npos) return records;
        start = feed + 1;
    }
}

std::string GetAddURL(const LeaderBoardSettings& settings, std::string_view name, int level,
                      int coins) {
    return settings.baseAddress + "/lb/" + settings.privateCode + "/add/" + PathSegment(name) +
           "/" + std::to_string(level) + "/" + std::to_string(coins);
}

std::string GetTopURL(const LeaderBoardSettings& settings, int count) {
    return settings.baseAddress + "/lb/" + settings.public_code + "/pipe/" + std::to_string(count);
}

std::string GetRankURL(const LeaderBoardSettings& settings, std::string_view name) {
    return settings.baseAddress + "/lb/" + settings.public_code + "/pipe-get/" + PathSegment(name);
}

}  // namespace LeaderBoardWire
