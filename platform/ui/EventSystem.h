#pragma once
// Questions about the pointer and the user interface, for any component.
// Hits go to the top-most raycast-target graphic: canvases by sortingOrder,
// then hierarchy order (children over parents, later siblings over earlier).
#include "platform/core/Core.h"

namespace ui {

class InputField;

class EventSystem {
public:
    // Whether the pointer is over a raycast target of the user interface.
    static bool IsPointerOverGameObject();
    // The object of the top-most raycast-target graphic under the screen point, or null.
    static core::GameObject* RaycastTop(const core::Vector2& screenPoint);
    // The object that takes pointer events for a press there: the object hit,
    // or its nearest ancestor with an enabled component that handles pointer
    // events (so a button's label passes the press to its button). Null when
    // nothing is hit or nothing on the way handles it.
    static core::GameObject* HandlerAt(const core::Vector2& screenPoint);
    // The object that got the current press, or null.
    static core::GameObject* pressedObject();
    static InputField* focusedInputField();
    // True while a text field has focus: the window layer then turns on text
    // input, which shows the on-screen keyboard on phones.
    static bool textInputWanted() { return focusedInputField() != nullptr; }
};

}  // namespace ui
