#include <emscripten.h>

#include <unordered_map>
#include <utility>

#include "platform/render/backend/Window.h"

// SDL's web driver keeps copied text to itself and reports success, so the
// page asks the browser. Its clipboard answers later (a promise), and only on
// a secure page (https or this machine) after a touch.
namespace {

std::unordered_map<int, render::Window::ClipboardDone>& Waiting() {
    static std::unordered_map<int, render::Window::ClipboardDone> waiting;
    return waiting;
}

}  // namespace

// clang-format off: script, not C++
EM_JS(int, archery_clipboard_write, (const char* text, int id), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text))
        .then(
            function() { Module._archery_clipboard_answered(id, 0); },
            function(error) {
                var message = String(error && error.message ? error.message : error);
                var size = lengthBytesUTF8(message) + 1;
                var text = _malloc(size);
                stringToUTF8(message, text, size);
                Module._archery_clipboard_answered(id, text);
                _free(text);
            });
    return 1;
});
// clang-format on

// The browser's answer to a write: no error when the text is on the clipboard.
extern "C" EMSCRIPTEN_KEEPALIVE void archery_clipboard_answered(int id, const char* error) {
    auto found = Waiting().find(id);
    if (found == Waiting().end()) return;
    render::Window::ClipboardDone done = std::move(found->second);
    Waiting().erase(found);
    if (error)
        done(false, std::string("clipboard: ") + error);
    else
        done(true, {});
}

namespace render {

void Window::CopyToClipboard(const std::string& text, ClipboardDone done) {
    static int lastId = 0;
    const int id = ++lastId;
    Waiting().emplace(id, std::move(done));
    if (!archery_clipboard_write(text.c_str(), id)) {
        archery_clipboard_answered(id, "this page may not use the clipboard (it needs https)");
    }
}

}  // namespace render
