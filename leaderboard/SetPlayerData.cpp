/*
 * Fills a row's labels from a record and compares its rank with the one kept in the preferences.
 * Create has to run before CheckRank, which reads the rank from the copy in myData.
 */
#include "leaderboard/SetPlayerData.h"

#include <string>

namespace {
constexpr const char* kOldRankKey = "OLD_RANK";

void Show(const std::vector<core::Ref<ui::Text>>& labels, const std::string& text) {
    for (const auto& label : labels)
        if (label) label->SetText(text);
}
}  // namespace

void SetPlayerData::Reflect(core::ClassBuilder<SetPlayerData>& c) {
    c.Field("playerRank", &SetPlayerData::playerRank)
        .Field("playerName", &SetPlayerData::playerName)
        .Field("payerLevel", &SetPlayerData::payerLevel)
        .Field("playerCoins", &SetPlayerData::playerCoins)
        .Field("upgrade", &SetPlayerData::upgrade)
        .Field("downgrade", &SetPlayerData::downgrade);
}

void SetPlayerData::Create(const LeaderBoard::PlayerData& record) {
    myData = record;
    Show(playerRank, core::Strings::Number(record.rank));
    Show(playerName, record.name);
    if (playerCoins) playerCoins->SetText(core::Strings::Number(record.coins));
    if (payerLevel)
        payerLevel->SetText(
            core::Strings::Format("level.number", {core::Strings::Number(record.level)}));
}

void SetPlayerData::CheckRank() {
    // With no stored rank, or an equal one, neither arrow is switched on. A stored 10 against a
    // rank of 7 shows downgrade.
    if (core::PreferencesStore::HasKey(kOldRankKey)) {
        const int stored = core::PreferencesStore::GetInt(kOldRankKey);
        if (stored > myData.rank && downgrade) downgrade->SetActive(true);
        if (stored < myData.rank && upgrade) upgrade->SetActive(true);
    }
    // Stored after the comparison; storing it first would make both ranks equal.
    core::PreferencesStore::SetInt(kOldRankKey, myData.rank);
}

ARCHERY_CLASS(SetPlayerData);
