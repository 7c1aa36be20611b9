/*
 * Flips one accessibility option, then swings the knob to the state read back from it.
 */
#include "audio/ComfortSwitch.h"

ARCHERY_CLASS(ComfortSwitch);

void ComfortSwitch::Switch() {
    ui::Accessibility::Set(option, !IsOn());
    SwingTo(IsOn());
}
