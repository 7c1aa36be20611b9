#pragma once
// Runs scene calls each time its object becomes active: a panel that asks
// for something whenever it opens, without code that knows the panel.
//   {"type": "ActivationCalls", "onActivate": [{"target": "#rate", "method": "Check"}]}
#include "platform/ui/UIEvent.h"

namespace ui {

class ActivationCalls : public core::Component {
public:
    UIEvent onActivate;

    static void Reflect(core::ClassBuilder<ActivationCalls>& c) {
        c.Field("onActivate", &ActivationCalls::onActivate);
    }

    void OnEnable() override { onActivate.Invoke(); }
};

}  // namespace ui
