#pragma once
// On the bow in each skin's hand. The bow looks are one set for the whole rig
// (ShowBaw picks the selected one); the skin that is switched on takes them
// into its hand. Only the selected skin is ever shown, so eighteen looks
// serve every skin instead of eighteen per skin. The string on this object
// takes the colour of the look in hand.
#include "platform/core/Core.h"
#include "shooting/BowLook.h"

class BowHolder : public core::Component {
public:
    core::Ref<core::GameObject> looks;  // the set of bow looks

    void OnEnable() override;
    // The selection is shown by ShowBaw after this object is enabled, and
    // changes in the armoury, so the look in hand is checked each frame.
    void LateUpdate() override;

    static void Reflect(core::ClassBuilder<BowHolder>& c) { c.Field("looks", &BowHolder::looks); }

private:
    core::Ref<BowLook> shown_;  // the look in hand, once found
};
