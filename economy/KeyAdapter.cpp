#include "economy/KeyAdapter.h"

#include "audio/Audio.h"
#include "economy/GemsManager.h"
#include "economy/ShowKeyAdded.h"
#include "gameplay/Gameplay.h"

void KeyAdapter::Start() {
    if (LevelSelection::CurrentLevel <= LevelSelection::PlayedLevels) core::Destroy(&gameObject());
}

void KeyAdapter::Collect() {
    // The object lingers until the end of the frame: a second hit in it must not pay twice.
    if (gameObject().destroying()) return;
    ShowKeyAdded::Show(transform().position() + core::Vector3{0, 1, 0});
    GemsManager::Value = GemsManager::Value + 1;
    core::Destroy(&gameObject());
    if (AudioManager::me) AudioManager::me->Key();
    LevelSelection::PlayedLevels = LevelSelection::CurrentLevel;
}

ARCHERY_CLASS(KeyAdapter);
