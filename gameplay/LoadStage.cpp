/*
 * Loads the board template that matches the selected skin and instantiates it under this object; a
 * missing template is logged and nothing is placed.
 */
#include "gameplay/LoadStage.h"

#include "skins/Skins.h"

std::string LoadStage::BoardPath(int skin) {
    // Skins count from 0 and board assets from 1, so skin 2 gives "Boards/3".
    return "Boards/" + std::to_string(skin + 1);
}

void LoadStage::Start() {
    const int skin = CharacterSelection::selected;
    const core::Template* board = core::Assets::LoadTemplate(BoardPath(skin));
    if (!board) {
        core::LogError("skin ", skin, " has no board: ", BoardPath(skin),
                       " is missing or unreadable");
        return;
    }
    if (core::GameObject* instance = core::Assets::Instantiate(board, &transform()))
        instance->name = "Board";
}

ARCHERY_CLASS(LoadStage);
