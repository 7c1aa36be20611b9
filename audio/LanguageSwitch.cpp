#include "audio/LanguageSwitch.h"

ARCHERY_CLASS(LanguageSwitch);

void LanguageSwitch::Reflect(core::ClassBuilder<LanguageSwitch>& c) {
    c.Field("label", &LanguageSwitch::label).Method("Switch", &LanguageSwitch::Switch);
}

void LanguageSwitch::Start() {
    ShowCurrent();
}

void LanguageSwitch::Switch() {
    core::Strings::SetLanguage(core::Strings::NextLanguage());
    ShowCurrent();
}

void LanguageSwitch::ShowCurrent() {
    if (label) label->SetText(core::Strings::NameOf(core::Strings::Language()));
}
