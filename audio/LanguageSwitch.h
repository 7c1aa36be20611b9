#pragma once
// The settings' language row: its button steps to the next language the
// game ships (English, Spanish, German, then English again) and its label
// names the current one in its own words. Every keyed label follows at once.
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class LanguageSwitch : public core::Component {
public:
    // ---- designer-set ----
    core::Ref<ui::Text> label;

    void Switch();

    static void Reflect(core::ClassBuilder<LanguageSwitch>& c);

    void Start() override;

private:
    void ShowCurrent();
};
