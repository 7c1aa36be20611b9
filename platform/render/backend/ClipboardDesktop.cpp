/*
 * Hands the text to SDL and calls done before returning, with SDL's error text on failure.
 */
#include <SDL.h>

#include "platform/render/backend/Window.h"

namespace render {

void Window::CopyToClipboard(const std::string& text, ClipboardDone done) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        done(false, std::string("clipboard: ") + SDL_GetError());
        return;
    }
    done(true, {});
}

}  // namespace render
