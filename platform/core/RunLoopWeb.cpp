// The page's loop: the browser calls one frame per display refresh, and a
// script outside can read the game's state as the native --dump writes it.
#include <emscripten.h>

#include <string>

#include "platform/core/Dump.h"
#include "platform/core/Engine.h"

// clang-format off: script, not C++
EM_JS(void, archery_game_ended, (), {
    if (Module.onGameEnded) Module.onGameEnded();
});
// clang-format on

namespace core {
namespace {

// A game that quits hands the page back to its shell, which leaves it.
void RunOneFrame(void* engine) {
    if (static_cast<Engine*>(engine)->Tick()) return;
    emscripten_cancel_main_loop();
    archery_game_ended();
}

}  // namespace

int Engine::Run() {
    // Throws to leave main with the engine on its stack kept alive; the
    // frames then come from the browser.
    emscripten_set_main_loop_arg(&RunOneFrame, this, 0, true);
    return exitCode();
}

}  // namespace core

// The game's state as JSON (for the browser test); valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* archery_state() {
    static std::string state;
    state = core::DumpWorld().dump();
    return state.c_str();
}
