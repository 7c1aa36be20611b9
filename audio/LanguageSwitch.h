#pragma once
// The settings' language row: its button steps to the next language the
// game ships (English, Spanish, German, then English again) and its label
// names the current one in its own words. Every keyed label follows at once.
#include "audio/SteppingSwitch.h"

class LanguageSwitch : public SteppingSwitch {
public:
    static void Reflect(core::ClassBuilder<LanguageSwitch>& c);

protected:
    void Step() override;
    void Name(ui::Text& shown) const override;
};
