/*
 * Queues raw events and turns them into the pointer, key and text state that the getters read
 * during a frame. Push only stores an event; nothing changes until BeginFrame takes the queue,
 * clears the previous frame's edges and applies the events in arrival order. Focus and background
 * events leave that state alone and go to the world and the preferences store instead. Everything
 * sits in one static State with no locking.
 */
#include "platform/core/Input.h"

#include <array>

#include "platform/core/PreferencesStore.h"
#include "platform/core/World.h"

namespace core {
namespace {
// Equals the number of KeyCode values, which index the arrays directly, so adding a key means
// raising this too.
constexpr int kKeyCount = 8;
struct State {
    std::vector<InputEvent> queue;
    std::array<bool, kKeyCount> held{}, down{}, up{};
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    Vector2 pointer{0, 0};
    std::string typed;
};
State& S() {
    static State s;
    return s;
}
int Index(KeyCode k) {
    return static_cast<int>(k);
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return S().down[Index(key)];
}
bool Input::GetKey(KeyCode key) {
    return S().held[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[Index(key)];
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pointerDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().pointerHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().pointerUp;
}
Vector2 Input::mousePosition() {
    return S().pointer;
}
int Input::touchCount() {
    return S().pointerHeld ? 1 : 0;
}
const std::string& Input::inputString() {
    return S().typed;
}

void Input::Push(const InputEvent& e) {
    S().queue.push_back(e);
}

void Input::PushPointer(InputEvent::Type type, Vector2 at) {
    InputEvent event{};
    event.type = type;
    event.position = at;
    Push(event);
}

std::vector<InputEvent> Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.pointerDown = s.pointerUp = false;
    s.typed.clear();
    // Taking the queue out before the loop means that an event pushed by a focus handler waits for
    // the next frame and cannot disturb this iteration.
    std::vector<InputEvent> events = std::move(s.queue);
    s.queue.clear();
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                s.pointer = e.position;
                s.pointerHeld = true;
                s.pointerDown = true;
                break;
            case InputEvent::Type::PointerMove:
                s.pointer = e.position;
                break;
            case InputEvent::Type::PointerUp:
                s.pointer = e.position;
                s.pointerHeld = false;
                s.pointerUp = true;
                break;
            case InputEvent::Type::KeyDown:
                // A repeated KeyDown on a held key makes no new edge. A press and release in one
                // batch set both down and up and leave held false, so a quick tap is still seen.
                if (!s.held[Index(e.key)]) s.down[Index(e.key)] = true;
                s.held[Index(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                s.held[Index(e.key)] = false;
                s.up[Index(e.key)] = true;
                break;
            case InputEvent::Type::Text:
                s.typed += e.text;
                break;
            case InputEvent::Type::FocusGained:
            case InputEvent::Type::FocusLost:
                World::Current().BroadcastFocus(e.type == InputEvent::Type::FocusGained);
                break;
            case InputEvent::Type::EnterBackground:
                // The system may end a background app without another word.
                PreferencesStore::Flush();
                break;
        }
    }
    return events;
}

void Input::Reset() {
    // Also drops events that are queued but not yet applied.
    S() = State{};
}

}  // namespace core
