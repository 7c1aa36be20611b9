#include "ui/FirstShotHint.h"

#include "gameplay/Gameplay.h"

ARCHERY_CLASS(FirstShotHint);

void FirstShotHint::OnEnable() {
    // The play screen opens with the level's arrows already counted out.
    arrowsAtStart_ = GamePlayManager::arrowCount;
    if (LevelSelection::CurrentLevel != 1) gameObject().SetActive(false);
}

void FirstShotHint::Update() {
    const bool over = GamePlayManager::me && GamePlayManager::me->isGameOver;
    if (GamePlayManager::arrowCount < arrowsAtStart_ || over) gameObject().SetActive(false);
}
