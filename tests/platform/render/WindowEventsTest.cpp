/*
 * Feeds hand-made SDL events into the queue and checks what the window turns them into. The
 * fixture opens an offscreen window and empties the queue, the Push helpers add raw mouse, touch
 * and key events, and PollEvents returns the translated list in order. A last test checks which
 * addresses the window refuses to open.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/render/backend/Window.h"

namespace render {
namespace {

// Width and height differ, so swapped axes would show in the expected positions.
constexpr int kWidth = 200, kHeight = 100;

class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        window_ = Window::Create(options, error);
        if (!window_) GTEST_SKIP() << "no offscreen window: " << error;
        window_->PollEvents();  // drop the window's own start-up events
    }

    // Coordinates are in pixels with y down, as SDL reports them. SDL_PushEvent copies the event,
    // so a local variable is enough.
    static void PushMouseButton(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushMouseMotion(Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Finger positions are fractions of the window from 0 to 1, unlike the mouse's pixels.
    static void PushFinger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window_;
};

TEST_F(WindowEventsTest, MouseAndTouchMergeIntoOnePointerStream) {
    PushMouseMotion(0, 5, 5);  // hovering: no pointer event
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 20);
    PushMouseMotion(0, 30, 40);
    PushMouseButton(SDL_MOUSEBUTTONUP, 0, 30, 40);
    // SDL's copies: a mouse event made from a touch, a touch made from the mouse.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 50, 50);
    PushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 7, 100, 0.25f, 0.25f);
    // A second finger while the first is still down, so it needs a pointer id of its own.
    PushFinger(SDL_FINGERDOWN, 7, 101, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 7, 100, 0.75f, 1.0f);

    const auto events = window_->PollEvents();
    struct Expected {
        InputEventType type;
        int id;
        glm::vec2 position;
    };
    // Positions come out in pixels with y up: mouse y 20 becomes 100 - 20 = 80, and the finger at
    // (0.25, 0.25) becomes (50, 75). SDL's finger ids 100 and 101 become 0 and 1, and the mouse
    // uses 0 as well.
    const Expected expected[] = {
        {InputEventType::PointerDown, 0, {10, kHeight - 20}},
        {InputEventType::PointerMove, 0, {30, kHeight - 40}},
        {InputEventType::PointerUp, 0, {30, kHeight - 40}},
        {InputEventType::PointerDown, 0, {0.25f * kWidth, 0.75f * kHeight}},
        {InputEventType::PointerDown, 1, {0.5f * kWidth, 0.5f * kHeight}},
        {InputEventType::PointerUp, 0, {0.75f * kWidth, 0}},
    };
    // Nine events went in and six must come out. The hover and the two copies are dropped, and the
    // loop may then index both lists.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].pointerId, expected[i].id) << i;
        EXPECT_NEAR(events[i].position.x, expected[i].position.x, 1e-3) << i;
        EXPECT_NEAR(events[i].position.y, expected[i].position.y, 1e-3) << i;
    }
}

TEST_F(WindowEventsTest, KeysBecomeBackAndTextEventsAndQuitIsReported) {
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_AC_BACK);
    PushKey(SDLK_BACKSPACE);  // ignored while text input is off
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto events = window_->PollEvents();
    // Four events were pushed, but the backspace leaves no trace. The Android back key and Escape
    // both count as Back.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::Back);
    EXPECT_EQ(events[1].type, InputEventType::Back);
    EXPECT_EQ(events[2].type, InputEventType::Quit);

    // From here the same backspace key is reported, as an edit of the text.
    window_->StartTextInput();
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_RETURN);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so the string is copied in with a bound. The two
    // bytes are one character, U+00E9, and must arrive together.
    SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof text.text.text);
    SDL_PushEvent(&text);
    events = window_->PollEvents();
    window_->StopTextInput();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::TextBackspace);
    EXPECT_EQ(events[1].type, InputEventType::TextSubmit);
    EXPECT_EQ(events[2].type, InputEventType::TextInput);
    EXPECT_EQ(events[2].text, "\xC3\xA9");
}

TEST_F(WindowEventsTest, OnlyWebAndStoreAddressesAreOpened) {
    std::string error;
    EXPECT_FALSE(window_->OpenUrl("file:///etc/passwd", error));
    // A refusal also explains itself in the error text.
    EXPECT_NE(error.find("not a web or store address"), std::string::npos);
    EXPECT_FALSE(window_->OpenUrl("javascript:alert(1)", error));
}

}  // namespace
}  // namespace render
