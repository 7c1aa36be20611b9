/*
 * Runs the cycle for the derived rows: Step changes the setting first, then Name writes the label,
 * so the label shows the new value. Without a label the setting still steps.
 */
#include "audio/SteppingSwitch.h"

void SteppingSwitch::Reflect(core::ClassBuilder<SteppingSwitch>& c) {
    c.Field("label", &SteppingSwitch::label).Method("Switch", &SteppingSwitch::Switch);
}

void SteppingSwitch::Start() {
    ShowCurrent();
}

void SteppingSwitch::Switch() {
    Step();
    ShowCurrent();
}

void SteppingSwitch::ShowCurrent() {
    if (label) Name(*label);
}
