#pragma once
// A settings row whose button steps a setting to its next value, round to the
// first again, and whose label names the value now set. A derived class says
// how the setting steps and how its value is named.
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class SteppingSwitch : public core::Component {
public:
    // ---- designer-set ----
    core::Ref<ui::Text> label;

    void Switch();

    static void Reflect(core::ClassBuilder<SteppingSwitch>& c);

    void Start() override;

protected:
    virtual void Step() = 0;
    virtual void Name(ui::Text& shown) const = 0;

private:
    void ShowCurrent();
};
