#include "gameplay/LevelStars.h"

#include <algorithm>
#include <string>

#include "gameplay/GameData.h"
#include "platform/core/Core.h"

namespace {

std::string Key(int level) {
    return "Stars" + std::to_string(level);
}

// A new run of the game has won nothing yet.
const bool runStaticsReset = core::OnRunStart([] { LevelStars::lastEarned = 0; });

}  // namespace

int LevelStars::For(int arrowsUsed, int fewestArrows) {
    if (arrowsUsed <= fewestArrows) return kMost;
    if (arrowsUsed == fewestArrows + 1) return kMost - 1;
    return 1;
}

int LevelStars::Win(int level, int arrowsUsed) {
    (void)runStaticsReset;
    const int fewest = GameData::Me().FewestArrows(level);
    // A level the checker never proved cannot be judged: a win is a win.
    const int stars = fewest > 0 ? For(arrowsUsed, fewest) : 1;
    if (stars > Best(level)) core::PreferencesStore::SetInt(Key(level), stars);
    lastEarned = stars;
    return stars;
}

int LevelStars::Best(int level) {
    return std::clamp(core::PreferencesStore::GetInt(Key(level), 0), 0, kMost);
}

int LevelStars::Total() {
    int total = 0;
    for (int level = 1; level <= GameData::Me().MaxLevels; ++level) total += Best(level);
    return total;
}
