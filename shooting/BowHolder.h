#pragma once
// On the bow in each skin's hand. The bow looks are one set for the whole rig
// (ShowBaw picks the selected one); the skin that is switched on takes them
// into its hand. Only the selected skin is ever shown, so eighteen looks
// serve every skin instead of eighteen per skin.
#include "platform/core/Core.h"

class BowHolder : public core::Component {
public:
    core::Ref<core::GameObject> looks;  // the set of bow looks

    void OnEnable() override;

    static void Reflect(core::ClassBuilder<BowHolder>& c) { c.Field("looks", &BowHolder::looks); }
};
