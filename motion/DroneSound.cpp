/*
 * Starts or stops the hum when the shared drone count or the game-over state changes; isPlaying_
 * keeps Play and Stop from being repeated every frame.
 */
#include "motion/DroneSound.h"

#include "audio/Audio.h"
#include "gameplay/Gameplay.h"

void DroneSound::Awake() {
    // The count is static and would otherwise carry over between levels.
    droneCount = 0;
}

void DroneSound::Update() {
    if (!GamePlayManager::started) return;
    const bool over = GamePlayManager::me && GamePlayManager::me->isGameOver;
    if (isPlaying_ && (droneCount == 0 || over)) {
        isPlaying_ = false;
        if (asc) asc->Stop();
    }
    if (!over && droneCount > 0 && !isPlaying_) {
        isPlaying_ = true;
        if (asc) {
            asc->SetVolume(volume * MusicSettings::Value);
            asc->Play();
        }
    }
}

ARCHERY_CLASS(DroneSound);
