/*
 * Steps the language held by core::Strings and writes its name to the label; no language is stored
 * here.
 */
#include "audio/LanguageSwitch.h"

ARCHERY_CLASS(LanguageSwitch);

void LanguageSwitch::Reflect(core::ClassBuilder<LanguageSwitch>& c) {
    c.Base<SteppingSwitch>();
}

void LanguageSwitch::Step() {
    core::Strings::SetLanguage(core::Strings::NextLanguage());
}

void LanguageSwitch::Name(ui::Text& shown) const {
    shown.SetText(core::Strings::NameOf(core::Strings::Language()));
}
