#pragma once
// The settings' switch for one comfort option (left-handed layout, reduced
// motion, large text): its button turns the option over and swings the knob.
#include "platform/core/Core.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/KnobSwitch.h"

class ComfortSwitch : public ui::KnobSwitch {
public:
    // ---- designer-set ----
    ui::Accessibility::Option option = ui::Accessibility::Option::LeftHanded;

    void Switch();

    static void Reflect(core::ClassBuilder<ComfortSwitch>& c) {
        c.Base<ui::KnobSwitch>()
            .Field("option", &ComfortSwitch::option)
            .Method("Switch", &ComfortSwitch::Switch);
    }

protected:
    bool IsOn() const override { return ui::Accessibility::On(option); }
};
