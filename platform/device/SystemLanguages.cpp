#include "platform/device/SystemLanguages.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Strings.h"

namespace device {

namespace {
// After the preferences open and before the first scene loads.
const bool systemLanguagesRegistered =
    core::OnRunStart([] { core::Strings::Start(SystemLanguages()); });
}  // namespace

std::vector<std::string> SystemLanguages() {
    std::vector<std::string> languages;
    // Safe without SDL_Init; on Linux it reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return languages;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        if (l->country) code += std::string("-") + l->country;
        languages.push_back(std::move(code));
    }
    SDL_free(locales);
    return languages;
}

}  // namespace device
