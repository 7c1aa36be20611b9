#pragma once
// The physics step of a frozen prop that rests on other props: it wakes the
// prop once a support is gone or free again (DynamicObject::CheckSupports).
// Only such props carry one, added when they freeze, so the many that rest on
// the ground or the scenery have no step at all.
#include "platform/core/Core.h"

class DynamicObject;

class SupportWatch : public core::Component {
public:
    void FixedUpdate() override;

    core::Ref<DynamicObject> prop;
};
