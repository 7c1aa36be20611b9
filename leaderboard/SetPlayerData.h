#pragma once
// One row of the board: rank, name, level and coins in its labels, and for
// the player's own row the arrows that compare the rank with the last
// online view.
#include <vector>

#include "leaderboard/LeaderBoard.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class SetPlayerData : public core::Component {
public:
    std::vector<core::Ref<ui::Text>> playerRank;
    std::vector<core::Ref<ui::Text>> playerName;
    core::Ref<ui::Text> payerLevel;
    core::Ref<ui::Text> playerCoins;
    LeaderBoard::PlayerData myData;
    // Inactive in the template; shown by CheckRank. `downgrade` is shown when
    // the rank number went down (a better place), `upgrade` when it went up.
    core::Ref<core::GameObject> upgrade;
    core::Ref<core::GameObject> downgrade;

    static void Reflect(core::ClassBuilder<SetPlayerData>& c);

    void Create(const LeaderBoard::PlayerData& record);
    // Compares the rank with the one stored at the last online view, then stores this one.
    void CheckRank();
};
