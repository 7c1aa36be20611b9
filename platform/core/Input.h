#pragma once
// The pointer and keys as the game reads them this frame. Screen points are
// pixels from the bottom-left corner, y up. The window layer (or an input
// script) feeds events in before the frame's moments run.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace core {

enum class KeyCode { Escape, Space, Return, Backspace, Left, Right, Up, Down };

struct PointerEventData {
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};
    int pointerId = 0;
};

struct InputEvent {
    // The application's focus changes reach every component's focus moment; going to the
    // background (a phone's home button, another app) also writes the preferences out.
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Text,
        FocusGained,
        FocusLost,
        EnterBackground
    };
    Type type;
    Vector2 position{0, 0};
    KeyCode key = KeyCode::Escape;
    std::string text;
};

class Input {
public:
    // ---- read by components ----
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The one pointer (mouse button 0 or the first touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    // Text typed this frame (for text fields).
    static const std::string& inputString();

    // ---- fed by the window layer or an input script ----
    static void Push(const InputEvent& e);
    // A pointer event at a screen point, as a finger makes one.
    static void PushPointer(InputEvent::Type type, Vector2 at);
    // Applies queued events to this frame's state; returns them for pointer routing.
    static std::vector<InputEvent> BeginFrame();
    static void Reset();
};

}  // namespace core
