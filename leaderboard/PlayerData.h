#pragma once
// One entry of the online board as the game shows it.
#include <cstdint>
#include <string>
#include <string_view>

struct PlayerData {
    std::string name;  // as shown: the wire form's underscores are spaces again
    int32_t level = 0;
    int32_t coins = 0;
    int32_t rank = 0;  // 1-based position on the board

    // Fills the record from one response line: pipe-separated fields with
    // "||" collapsed first; name, level, coins, (ignored), zero-based position.
    // False on a format error (fewer than five fields, or a number that is not
    // a 32-bit decimal); the fields read before the error keep their new values.
    [[nodiscard]] bool Parse(std::string_view text);
};
