#include "leaderboard/PlayerData.h"

#include <limits>
#include <optional>
#include <vector>

#include "leaderboard/LeaderBoardWire.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// One pass over non-overlapping pairs, so "|||" becomes "||": the service
// leaves an empty field as "||", and the fields are read by position after it.
std::string CollapsedPipes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '|' && i + 1 < text.size() && text[i + 1] == '|') ++i;
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t bar = line.find('|', start);
        fields.push_back(line.substr(start, bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

// Decimal with an optional sign, white space allowed around it (a line may end
// in a carriage return); nothing else, and only values that fit 32 bits.
std::optional<int32_t> ReadInteger(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

bool PlayerData::Parse(std::string_view text) {
    const std::string line = CollapsedPipes(text);
    const std::vector<std::string_view> fields = Fields(line);
    auto integerAt = [&](size_t position) {
        return position < fields.size() ? ReadInteger(fields[position]) : std::nullopt;
    };

    name = LeaderBoardWire::ConvertedName(fields[0]);
    const auto levelField = integerAt(1);
    if (!levelField) return false;
    level = *levelField;
    const auto coinsField = integerAt(2);
    if (!coinsField) return false;
    coins = *coinsField;
    // The position is zero-based; the last 32-bit value would have no rank.
    const auto positionField = integerAt(4);
    if (!positionField || *positionField == std::numeric_limits<int32_t>::max()) return false;
    rank = *positionField + 1;
    return true;
}
