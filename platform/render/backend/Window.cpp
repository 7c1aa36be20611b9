/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into InputEvents. Create
 * tries one kind of context after another and returns a Window for the first that answers; the
 * destructor releases what Create acquired. PollEvents reports pointer positions in drawable
 * pixels with the origin at the bottom left, and keeps the mouse button and finger slots from one
 * call to the next. StartTextInput and StopTextInput switch SDL's text state and the on-screen
 * keyboard together, and PollEvents reads that state to decide what Backspace and Return mean.
 */
#include "platform/render/backend/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/render/backend/ScreenKeyboard.h"

namespace render {

namespace {

// The api value goes to the resulting Window; the other fields become SDL context attributes.
struct ContextRequest {
    GlApi api;
    int profile;
    int major;
    int minor;
};

// Tried in this order, so desktop core 3.3 is used only when the ES 3.0 window or context fails.
constexpr ContextRequest kRequests[] = {
    {GlApi::Es3, SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
    {GlApi::Core33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
};

// Addresses reach the system's opener (xdg-open on desktops), which would
// also run local files and other handlers: only web and store pages go through.
bool IsWebOrStoreAddress(const std::string& url) {
    std::string lower = url.substr(0, 9);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.starts_with("http://") || lower.starts_with("https://") ||
           lower.starts_with("market://");
}

}  // namespace

// The returned pointer tells success from failure: error can still hold the first attempt's
// message when the second one worked.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The hint is needed only while the video subsystem starts, so it is reset at once, whether or
    // not that succeeded.
    if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initResult != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;

    error.clear();
    for (const ContextRequest& request : kRequests) {
        // GL attributes are global to SDL and are read when the window is created. Each attempt
        // therefore starts from the defaults and makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_Window* window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!window) {
            error += std::string(error.empty() ? "" : "; ") + "window: " + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        // A context on an unsuitable configuration can come back "created"
        // yet answer nothing.
        if (context && glGetString(GL_VERSION) != nullptr) {
            SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);  // not every driver can
            SDL_StopTextInput();  // desktop SDL starts with it on; phones would show a keyboard
            return std::unique_ptr<Window>(
                new Window(window, context, request.api, options.offscreen));
        }
        // SDL's message is read before the cleanup calls, which could replace it.
        error += std::string(error.empty() ? "" : "; ") + "GL context: " + SDL_GetError();
        if (context) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    // Balances the SDL_InitSubSystem above; a Window that was returned does this in its
    // destructor.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

Window::Window(SDL_Window* window, void* context, GlApi api, bool offscreen)
    : window_(window), context_(context), api_(api), offscreen_(offscreen) {}

// The context goes before its window, and the video subsystem last.
Window::~Window() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SwapBuffers() {
    // Swapping a pbuffer does nothing, so without a flush the driver keeps
    // every frame's commands queued and a long headless run grows without end.
    if (offscreen_) glFlush();
    SDL_GL_SwapWindow(window_);
    // The first picture is finished before the run goes on, so the moment the
    // engine reports it shown (what start-up is measured to) is when it is.
    if (!firstSwapDone_) glFinish();
    firstSwapDone_ = true;
}

glm::ivec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

// Scales window coordinates to drawable pixels and flips y. In an 800 x 600 window with a 1600 x
// 1200 drawable, (100, 50) becomes (200, (600 - 50) * 2) = (200, 1100).
glm::vec2 Window::WindowToDrawable(float x, float y) const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const glm::vec2 drawable(DrawableSize());
    // A window without width or height keeps scale 1 rather than dividing by zero.
    const glm::vec2 scale = windowWidth > 0 && windowHeight > 0
                                ? drawable / glm::vec2(float(windowWidth), float(windowHeight))
                                : glm::vec2(1.0f);
    return {x * scale.x, (float(windowHeight) - y) * scale.y};
}

// Maps SDL's finger ids to small pointer ids that hold while the finger is down. An entry of -1 is
// free and is reused before the list grows: with {7, -1, 9}, new finger 12 gets slot 1. The list
// is never shortened, since that would renumber the fingers behind the removed one.
int Window::FingerSlot(long long fingerId, bool allocate) {
    auto found = std::find(fingers_.begin(), fingers_.end(), fingerId);
    if (found != fingers_.end()) return int(found - fingers_.begin());
    if (!allocate) return -1;
    auto freeSlot = std::find(fingers_.begin(), fingers_.end(), -1);
    if (freeSlot != fingers_.end()) {
        *freeSlot = fingerId;
        return int(freeSlot - fingers_.begin());
    }
    fingers_.push_back(fingerId);
    return int(fingers_.size() - 1);
}

// Empties SDL's queue and returns the events in the order they arrived. The mouse is pointer 0,
// and fingers use their slot, which also counts from 0.
std::vector<InputEvent> Window::PollEvents() {
    std::vector<InputEvent> events;
    auto pointer = [&](InputEventType type, int id, glm::vec2 position) {
        InputEvent event;
        event.type = type;
        event.pointerId = id;
        event.position = position;
        events.push_back(event);
    };
    auto simple = [&](InputEventType type) {
        InputEvent event;
        event.type = type;
        events.push_back(event);
    };
    // Read once for the whole batch, so a StartTextInput made in answer to these events counts
    // from the next call.
    const bool textInput = SDL_IsTextInputActive();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                simple(InputEventType::Quit);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                simple(InputEventType::EnterBackground);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    simple(InputEventType::FocusGained);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    simple(InputEventType::FocusLost);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Carries the size in drawable pixels, the unit pointer positions use, not the
                    // window size SDL reports.
                    InputEvent event;
                    event.type = InputEventType::Resized;
                    event.size = DrawableSize();
                    events.push_back(event);
                }
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is ignored, so a held Backspace deletes once.
                if (e.key.repeat) break;
                // Escape and Android's back key mean Back even while text is being typed.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    simple(InputEventType::Back);
                } else if (textInput && e.key.keysym.sym == SDLK_BACKSPACE) {
                    simple(InputEventType::TextBackspace);
                } else if (textInput &&
                           (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                    simple(InputEventType::TextSubmit);
                }
                break;
            case SDL_TEXTINPUT: {
                InputEvent event;
                event.type = InputEventType::TextInput;
                event.text = e.text.text;
                events.push_back(event);
                break;
            }
            // SDL also reports each touch as a mouse event and (on some
            // platforms) each click as a touch; those copies are dropped.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                mouseDown_ = true;
                pointer(InputEventType::PointerDown, 0,
                        WindowToDrawable(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only during a left-button drag; hovering produces no events.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                pointer(InputEventType::PointerMove, 0,
                        WindowToDrawable(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a press seen here is dropped, so each mouse PointerUp follows
                // a PointerDown.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !mouseDown_) {
                    break;
                }
                mouseDown_ = false;
                pointer(InputEventType::PointerUp, 0,
                        WindowToDrawable(float(e.button.x), float(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Only a touch-down may claim a slot; a move or lift of an unknown finger gets -1
                // and is skipped.
                const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                // Touch coordinates are normalised to the window, y down.
                const glm::vec2 size(DrawableSize());
                // On a 1000 x 500 drawable, a touch at (0.25, 0.2) becomes (250, 400).
                const glm::vec2 position(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
                const InputEventType type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                            : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                                     : InputEventType::PointerMove;
                pointer(type, slot, position);
                // Freed after the PointerUp is queued, so that event still carries the finger's
                // slot and the next touch can take it.
                if (e.type == SDL_FINGERUP) fingers_[size_t(slot)] = -1;
                break;
            }
            default:
                break;
        }
    }
    return events;
}

void Window::StartTextInput() {
    SDL_StartTextInput();
    ScreenKeyboard::Show();
}
void Window::StopTextInput() {
    SDL_StopTextInput();
    ScreenKeyboard::Hide();
}

// The address is checked before SDL sees it; a refusal and a failed open both return false with a
// message.
bool Window::OpenUrl(const std::string& url, std::string& error) {
    if (!IsWebOrStoreAddress(url)) {
        error = "not a web or store address: " + url;
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = std::string("open address: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace render
