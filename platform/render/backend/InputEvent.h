#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace render {

enum class InputEventType {
    PointerDown,
    PointerMove,  // only while the pointer is down: touch has no hover
    PointerUp,
    Back,  // Escape, or the Android back key
    FocusGained,
    FocusLost,
    EnterBackground,  // the application is about to go to the background
    Resized,
    Quit,
    TextInput,      // while text input is on: typed characters in text
    TextBackspace,  // while text input is on
    TextSubmit,     // while text input is on: Enter
};

// Mouse and touch arrive as one pointer stream. Positions are in drawable
// pixels with the origin at the bottom-left corner, as the renderer draws.
struct InputEvent {
    InputEventType type = InputEventType::Quit;
    int pointerId = 0;  // the mouse and the first finger are 0
    glm::vec2 position{0.0f};
    glm::ivec2 size{0};  // Resized: the new drawable size
    std::string text;    // TextInput: UTF-8
};

}  // namespace render
