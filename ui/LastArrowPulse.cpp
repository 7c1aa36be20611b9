/*
 * Scales the object rhythmically around the size read in Awake while the game manager reports a
 * running wait, and restores that size once when the wait ends.
 */
#include "ui/LastArrowPulse.h"

#include <cmath>

#include "gameplay/Gameplay.h"
#include "platform/ui/Accessibility.h"

ARCHERY_CLASS(LastArrowPulse);

void LastArrowPulse::Awake() {
    rest_ = transform().localScale();
}

void LastArrowPulse::Update() {
    const GamePlayManager* manager = GamePlayManager::me.Get();
    const bool waiting = manager && manager->timerOver > 0 && !manager->isGameOver &&
                         !GamePlayManager::isPaused && !ui::Accessibility::ReducedMotion();
    if (!waiting) {
        if (beating_) transform().SetLocalScale(rest_);
        beating_ = false;
        // Clearing the phase makes the next beat start from rest size, also after a pause.
        phase_ = 0;
        return;
    }
    beating_ = true;
    // Unscaled: the beat goes on while a shot holds the world still.
    phase_ = std::fmod(phase_ + core::Time::unscaledDeltaTime * rate, 1.0f);
    // The cosine gives 0 at phase 0, 1 at 0.5 and 0 again at 1, so the wrap shows no jump; with
    // amount 0.12 the peak is 1.12 times rest size.
    const float swell = 0.5f - 0.5f * std::cos(phase_ * 6.2831853f);
    transform().SetLocalScale(rest_ * (1 + amount * swell));
}
