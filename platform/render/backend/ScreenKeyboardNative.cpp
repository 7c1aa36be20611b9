#include "platform/render/backend/ScreenKeyboard.h"

namespace render::ScreenKeyboard {

// SDL_StartTextInput and SDL_StopTextInput show and hide it where there is one.
void Show() {}
void Hide() {}

}  // namespace render::ScreenKeyboard
