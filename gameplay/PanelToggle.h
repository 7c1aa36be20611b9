#pragma once
// Lets a button show or hide a panel that no game operation opens (the
// settings panel, a close button): the scene binds the button's click to
// "Show" or "Hide" on the object carrying this, whose `panel` it switches.
#include "platform/core/Core.h"

class PanelToggle : public core::Component {
public:
    core::Ref<core::GameObject> panel;

    void Show() {
        if (panel) panel->SetActive(true);
    }
    void Hide() {
        if (panel) panel->SetActive(false);
    }

    static void Reflect(core::ClassBuilder<PanelToggle>& c) {
        c.Field("panel", &PanelToggle::panel)
            .Method("Show", &PanelToggle::Show)
            .Method("Hide", &PanelToggle::Hide);
    }
};
