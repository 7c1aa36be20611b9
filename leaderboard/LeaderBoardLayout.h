#pragma once
// Builds the rows of the board under the scrolled content. The player's own
// row is drawn outside the content, over an empty placeholder that keeps its
// slot in the list, and follows that slot while the list scrolls without
// leaving the band between the `min` and `max` markers.
#include <vector>

#include "leaderboard/LeaderBoard.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class LeaderBoardLayout : public core::Component {
public:
    // Row templates: objects of the scene (kept under an inactive holder) that
    // each row copies. `templete`'s root carries a SetPlayerData,
    // `templete2`'s first child does.
    core::Ref<core::GameObject> templete;
    core::Ref<core::GameObject> templete2;
    core::Ref<core::GameObject> empty;
    core::Ref<ui::Text> txt;
    core::Ref<core::Transform> content;
    core::Ref<core::Transform> emptyTransform;
    core::Ref<core::Transform> playerTransform;
    core::Ref<core::Transform> min;
    core::Ref<core::Transform> max;

    static void Reflect(core::ClassBuilder<LeaderBoardLayout>& c);

    // Shows the player's name above the list and a row per record, in order;
    // a list built before (the cached one, shown while the board was asked
    // again) gives way to it.
    void Create(std::vector<LeaderBoard::PlayerData>& records);

    void LateUpdate() override { PlacePlayerRow(); }

private:
    void PlacePlayerRow();

    std::vector<core::Ref<core::GameObject>> rows_;  // what the last Create built
};
