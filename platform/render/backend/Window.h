#pragma once

// The SDL window with its GL context, and the bits of the operating system
// that SDL reaches (input, clipboard, opening addresses).

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/backend/InputEvent.h"

struct SDL_Window;

namespace render {

struct WindowOptions {
    std::string title = "Archery";
    int width = 540;  // portrait phone shape
    int height = 960;
    // No display needed: SDL's offscreen driver with an EGL pbuffer, for
    // screenshots and tests on machines without X.
    bool offscreen = false;
    bool vsync = true;
    bool resizable = true;
};

enum class GlApi { Es3, Core33 };

class Window {
public:
    // Tries OpenGL ES 3.0 first, then OpenGL 3.3 core. On failure returns
    // null and says why in error.
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowOptions& options,
                                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Everything that happened since the last call, in order.
    std::vector<InputEvent> PollEvents();
    void SwapBuffers();

    glm::ivec2 DrawableSize() const;
    GlApi Api() const { return api_; }
    bool Offscreen() const { return offscreen_; }

    // Shows the on-screen keyboard on phones and turns on the Text* events.
    void StartTextInput();
    void StopTextInput();

    // Puts text on the system clipboard and tells `done` whether it went
    // there: at once on a desktop, once the browser answers in a page
    // (ClipboardDesktop.cpp, ClipboardWeb.cpp).
    using ClipboardDone = std::function<void(bool copied, const std::string& error)>;
    void CopyToClipboard(const std::string& text, ClipboardDone done);
    // Opens the address in the system browser or store.
    [[nodiscard]] bool OpenUrl(const std::string& url, std::string& error);

private:
    Window(SDL_Window* window, void* context, GlApi api, bool offscreen);
    glm::vec2 WindowToDrawable(float x, float y) const;
    int FingerSlot(long long fingerId, bool allocate);

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    GlApi api_;
    bool offscreen_;
    bool firstSwapDone_ = false;
    bool mouseDown_ = false;
    std::vector<long long> fingers_;  // slot index = pointer id; -1 = free
};

}  // namespace render
