// Renders a hand-built stage with every renderer feature: in a window, or
// once into a PNG (--screenshot out.png), without a display when needed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DemoScene.h"
#include "platform/render/backend/FontAtlas.h"
#include "platform/render/backend/GlRenderDevice.h"
#include "platform/render/backend/Window.h"

namespace {

struct Options {
    // Empty means the interactive window loop; otherwise one frame is written to this path.
    std::string screenshot;
    int width = 1280;
    int height = 720;
    bool offscreen = false;
};

// An unknown argument, or a value flag with nothing after it, prints the usage and stops the
// parse.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--width" && hasValue) {
            options.width = std::atoi(argv[++i]);
        } else if (arg == "--height" && hasValue) {
            options.height = std::atoi(argv[++i]);
        } else if (arg == "--offscreen") {
            options.offscreen = true;
        } else {
            std::fprintf(stderr,
                         "usage: render_demo [--screenshot out.png] [--width W] [--height H] "
                         "[--offscreen]\n");
            return false;
        }
    }
    // atoi returns 0 for text that is not a number, so this check also rejects input such as
    // "--width abc".
    return options.width > 0 && options.height > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    // Without a display there is nothing to show: render offscreen.
    const bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    render::WindowOptions windowOptions;
    windowOptions.title = "render_demo";
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.offscreen = options.offscreen || !haveDisplay;
    // A screenshot should keep the requested size, so the window can be resized only in
    // interactive use.
    windowOptions.resizable = options.screenshot.empty();

    std::string error;
    auto window = render::Window::Create(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    // The window comes first because OpenGL calls need the context it brings. Locals are destroyed
    // in reverse order, so the device also goes away before the window.
    auto device = render::GlRenderDevice::Create(error, {.msaaSamples = 4});
    if (!device) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    std::shared_ptr<render::FontAtlas> atlas = render::FontAtlas::LoadSystemFont(error);
    // A missing font is not fatal: the device is handed the empty pointer and the demo continues.
    if (!atlas) std::fprintf(stderr, "render_demo: %s (text is left out)\n", error.c_str());
    device->SetFontAtlas(atlas);
    DemoScene scene(*device);

    if (!options.screenshot.empty()) {
        // The time is fixed at zero, so repeated screenshots of one size show the same moment of
        // the smoke.
        device->Render(scene.Frame(window->DrawableSize(), 0.0f));
        if (!device->SavePng(options.screenshot, error)) {
            std::fprintf(stderr, "render_demo: %s\n", error.c_str());
            return 1;
        }
        const render::RenderStats stats = device->LastFrameStats();
        std::printf("%s: %dx%d, %d draw calls, %lld triangles\n", options.screenshot.c_str(),
                    window->DrawableSize().x, window->DrawableSize().y, stats.drawCalls,
                    static_cast<long long>(stats.triangles));
        return 0;
    }

    // A steady clock does not jump when the system time is changed, so the animation runs on
    // evenly.
    const auto start = std::chrono::steady_clock::now();
    for (bool running = true; running;) {
        for (const render::InputEvent& event : window->PollEvents()) {
            if (event.type == render::InputEventType::Quit ||
                event.type == render::InputEventType::Back) {
                // The flag is tested at the top of the outer loop, so the remaining events are
                // still read and one last frame is drawn before the program ends.
                running = false;
            }
        }
        // A float duration with the default period counts seconds, the unit passed on as the
        // scene's time.
        const std::chrono::duration<float> time = std::chrono::steady_clock::now() - start;
        device->Render(scene.Frame(window->DrawableSize(), time.count()));
        window->SwapBuffers();
    }
    return 0;
}
