/*
 * Three public methods pass the same four level figures, with their own name as the event type, to
 * FireEvent, which writes them as one debug log line. No figures are kept between events.
 */
#include "gameplay/EventMaster.h"

void EventMaster::Awake() {
    core::KeepFirstInstance(me, *this);
}

void EventMaster::VideoButtonClick(int levelNumber, int currentScore, float levelTime,
                                   int totalCoins) {
    FireEvent(levelNumber, currentScore, levelTime, totalCoins, "VideoButtonClick");
}

void EventMaster::LevelFailed(int levelNumber, int currentScore, float levelTime, int totalCoins) {
    FireEvent(levelNumber, currentScore, levelTime, totalCoins, "LevelFailed");
}

void EventMaster::LevelCompleted(int levelNumber, int currentScore, float levelTime,
                                 int totalCoins) {
    FireEvent(levelNumber, currentScore, levelTime, totalCoins, "LevelCompleted");
}

void EventMaster::FireEvent(int levelNumber, int currentScore, float levelTime, int totalCoins,
                            std::string_view type) {
    // A loss might read: event LevelFailed: level 3, score 2, time 12 s, coins 40.
    core::LogDebug("event ", type, ": level ", levelNumber, ", score ", currentScore, ", time ",
                   levelTime, " s, coins ", totalCoins);
}

ARCHERY_CLASS(EventMaster);
