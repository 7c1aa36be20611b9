/*
 * Turns leaderboard records into scene rows and keeps the player's own row at its place in the
 * list. Create clears what an earlier call built, copies the templates and remembers the player's
 * row with its placeholder. PlacePlayerRow works from that pair, at the end of Create and again in
 * each LateUpdate.
 */
#include "leaderboard/LeaderBoardLayout.h"

#include <algorithm>

#include "leaderboard/LeaderBoardManager.h"
#include "leaderboard/SetPlayerData.h"

void LeaderBoardLayout::Reflect(core::ClassBuilder<LeaderBoardLayout>& c) {
    c.Field("templete", &LeaderBoardLayout::templete)
        .Field("templete2", &LeaderBoardLayout::templete2)
        .Field("empty", &LeaderBoardLayout::empty)
        .Field("txt", &LeaderBoardLayout::txt)
        .Field("content", &LeaderBoardLayout::content)
        .Field("min", &LeaderBoardLayout::min)
        .Field("max", &LeaderBoardLayout::max);
}

void LeaderBoardLayout::Create(std::vector<LeaderBoard::PlayerData>& records) {
    if (txt) txt->SetText(LeaderBoardManager::playerId);
    if (!content || !templete || !templete2 || !empty) {
        core::LogError("LeaderBoardLayout on '", core::ObjectPath(&gameObject()),
                       "': templete, templete2, empty and content must be set");
        return;
    }
    for (auto& row : rows_)
        if (row) {
            row->SetActive(false);  // gone from view now, destroyed at the end of the frame
            core::Destroy(row.Get());
        }
    rows_.clear();
    // The old objects live on until the end of the frame, so without these resets a new list
    // lacking the player would keep moving the old row.
    emptyTransform.Reset();
    playerTransform.Reset();
    for (auto& record : records) {
        if (record.name == LeaderBoardManager::playerId) {
            // This changes the caller's vector: a second Create with the same records would no
            // longer match playerId.
            record.name = core::Strings::Get("leaderboard.you");
            core::GameObject* slot = core::Assets::Instantiate(*empty, content.Get());
            emptyTransform = &slot->transform();
            core::GameObject* row = core::Assets::Instantiate(*templete2, content->parent());
            rows_.push_back(slot);
            rows_.push_back(row);
            playerTransform = &row->transform();
            const auto& children = row->transform().children();
            auto* data = children.empty()
                             ? nullptr
                             : children.front()->gameObject().GetComponent<SetPlayerData>();
            if (!data) continue;
            data->Create(record);
            if (!LeaderBoardManager::hasNetworkError) data->CheckRank();
        } else {
            core::GameObject* row = core::Assets::Instantiate(*templete, content.Get());
            rows_.push_back(row);
            if (auto* data = row->GetComponent<SetPlayerData>()) data->Create(record);
        }
    }
    PlacePlayerRow();
}

void LeaderBoardLayout::PlacePlayerRow() {
    if (!playerTransform || !emptyTransform) return;
    core::Vector3 slot = emptyTransform->position();
    float low = min ? min->position().y : slot.y;
    float high = max ? max->position().y : slot.y;
    // With low 100 and high 600, a slot at 750 puts the row at 600 and one at 40 puts it at 100.
    // The inner max keeps the upper bound from dropping below the lower, which std::clamp does not
    // allow; swapped markers pin the row to low.
    slot.y = std::clamp(slot.y, low, std::max(low, high));
    playerTransform->SetPosition(slot);
}

ARCHERY_CLASS(LeaderBoardLayout);
