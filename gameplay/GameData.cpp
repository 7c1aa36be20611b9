#include "gameplay/GameData.h"

const GameData& GameData::Me() {
    // The asset cache holds the one loaded copy; asking it each time never
    // leaves us pointing at an asset it has since dropped.
    return *core::Assets::LoadData<GameData>("GameData");
}

int GameData::RequiredArrows(int level) const {
    if (level < 1 || level > static_cast<int>(requiredArrows.size())) {
        core::LogError(core::Assets::FileOf("GameData").string(),
                       ": requiredArrows has no entry for level ", level, " (it holds ",
                       requiredArrows.size(), ")");
        return 0;
    }
    return requiredArrows[level - 1];
}

int GameData::FewestArrows(int level) const {
    if (level < 1 || level > static_cast<int>(fewestArrows.size()) ||
        fewestArrows[level - 1] <= 0) {
        core::LogError(core::Assets::FileOf("GameData").string(),
                       ": fewestArrows has no entry for level ", level, " (it holds ",
                       fewestArrows.size(), ")");
        return 0;
    }
    return fewestArrows[level - 1];
}

ARCHERY_CLASS(GameData);
