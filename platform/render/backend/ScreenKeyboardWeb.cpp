#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstring>

#include "platform/render/backend/ScreenKeyboard.h"

// A phone's keyboard types into the hidden field without key presses SDL can
// read: the field keeps one space, so a shorter value is a backspace and what
// follows the space is new text. A desktop's keys still reach SDL directly,
// which keeps them out of the field while it takes text.
// clang-format off: script, not C++
EM_JS(void, archery_screen_keyboard, (int show), {
    var field = document.getElementById("archery-typing");
    if (!field) {
        field = document.createElement("input");
        field.id = "archery-typing";
        field.type = "text";
        field.autocomplete = "off";
        field.setAttribute("autocapitalize", "words");
        field.style.cssText =
            "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0";
        field.value = " ";
        field.addEventListener(
            "input", function() {
                var value = field.value;
                field.value = " ";
                if (value.length == 0) {
                    Module._archery_screen_keyboard_backspace();
                    return;
                }
                var typed = value.slice(1);
                if (typed.length == 0) return;
                var size = lengthBytesUTF8(typed) + 1;
                var text = _malloc(size);
                stringToUTF8(typed, text, size);
                Module._archery_screen_keyboard_typed(text);
                _free(text);
            });
        document.body.appendChild(field);
    }
    if (show) {
        field.value = " ";
        field.focus();
    } else {
        field.blur();
    }
});
// clang-format on

// What the field received, as SDL would have reported it from key presses.
extern "C" EMSCRIPTEN_KEEPALIVE void archery_screen_keyboard_typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Whole UTF-8 characters, as many as fit an event; a long paste spans several.
    const size_t room = sizeof(event.text.text) - 1;
    for (size_t at = 0, length = std::strlen(text); at < length;) {
        size_t take = length - at < room ? length - at : room;
        while (take > 0 && at + take < length && (text[at + take] & 0xC0) == 0x80) --take;
        if (take == 0) break;
        std::memset(event.text.text, 0, sizeof(event.text.text));
        std::memcpy(event.text.text, text + at, take);
        SDL_PushEvent(&event);
        at += take;
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void archery_screen_keyboard_backspace() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_BACKSPACE;
    event.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    SDL_PushEvent(&event);
}

namespace render::ScreenKeyboard {

void Show() {
    archery_screen_keyboard(1);
}
void Hide() {
    archery_screen_keyboard(0);
}

}  // namespace render::ScreenKeyboard
