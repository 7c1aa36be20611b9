/*
 * Counts down between groans while play runs and zombies remain, and stops the source when the
 * game is over or the count reaches zero.
 */
#include "motion/ZombieSound.h"

#include "audio/Audio.h"
#include "gameplay/Gameplay.h"

void ZombieSound::Awake() {
    // The count is static, so a leftover from an earlier level would otherwise carry over.
    zombieCount = 0;
    time = 1;
}

void ZombieSound::Update() {
    const bool over = GamePlayManager::me && GamePlayManager::me->isGameOver;
    if (isPlaying_ && (zombieCount == 0 || over)) {
        isPlaying_ = false;
        if (asc) asc->Stop();
    }
    if (!GamePlayManager::started || over || zombieCount == 0) return;
    isPlaying_ = true;
    if (asc) asc->SetVolume(volume * MusicSettings::Value);
    if (time > 0) {
        time -= core::Time::deltaTime;
        if (time <= 0) {
            time = core::Random::Range(4.0f, 5.0f);
            if (asc) asc->Play();
        }
    }
}

ARCHERY_CLASS(ZombieSound);
