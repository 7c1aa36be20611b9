/*
 * Flips the persisted replay setting, then swings the knob to match.
 */
#include "gameplay/ReplaySettings.h"

ARCHERY_CLASS(ReplaySettings);

void ReplaySettings::Switch() {
    // Stored before the swing, so the next On() reads the new state.
    _state = On() ? 0 : 1;
    SwingTo(On());
}
