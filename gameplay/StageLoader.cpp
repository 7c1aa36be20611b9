/*
 * Picks the stage template for LevelSelection::CurrentLevel and instantiates it, or hides the play
 * area past the last level. A missing template is logged and leaves the scene without a stage.
 */
#include "gameplay/StageLoader.h"

#include "gameplay/GameData.h"
#include "gameplay/LevelSelection.h"

namespace {
constexpr int kLevelsInFirstFolder = 100;
}

std::string StageLoader::StagePath(int level) {
    // Numbering runs on across the folders: 100 gives "Stages/Stage100" and 101 gives
    // "StagesAdvance/Stage101".
    std::string folder = level <= kLevelsInFirstFolder ? "Stages" : "StagesAdvance";
    return folder + "/Stage" + std::to_string(level);
}

void StageLoader::Start() {
    const int level = LevelSelection::CurrentLevel;
    // This MaxLevels is the number of levels in the game, not the player's progress in
    // LevelSelection::MaxLevels.
    if (level > GameData::Me().MaxLevels) {
        if (core::GameObject* playArea = core::GameObject::FindWithTag("GameController"))
            playArea->SetActive(false);
        return;
    }
    const core::Template* stage = core::Assets::LoadTemplate(StagePath(level));
    if (!stage) {
        core::LogError("level ", level, " has no stage: ", StagePath(level),
                       " is missing or unreadable");
        return;
    }
    core::Assets::Instantiate(stage);
}

ARCHERY_CLASS(StageLoader);
