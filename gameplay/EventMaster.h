#pragma once
// The one receiver of gameplay events for analytics. It survives scene loads
// and takes the events without sending them anywhere: the game has no
// analytics service; a debug log line shows what would be reported.
#include <string_view>

#include "platform/core/Core.h"

class EventMaster : public core::Component {
public:
    static inline core::Ref<EventMaster> me;

    void VideoButtonClick(int levelNumber, int currentScore, float levelTime, int totalCoins);
    void LevelFailed(int levelNumber, int currentScore, float levelTime, int totalCoins);
    void LevelCompleted(int levelNumber, int currentScore, float levelTime, int totalCoins);

    void Awake() override;

private:
    void FireEvent(int levelNumber, int currentScore, float levelTime, int totalCoins,
                   std::string_view type);
};
