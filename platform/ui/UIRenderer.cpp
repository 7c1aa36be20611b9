// Hands the user interface's draw list to the renderer as overlay items, and
// turns the on-screen keyboard on while a text field has the focus.
#include "platform/render/RenderSystem.h"
#include "platform/render/backend/Window.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"

namespace ui {
namespace {

render::TextStyle StyleOf(const UIText& t) {
    render::TextStyle style;
    style.size = t.fontSize;
    style.maxSize = t.maxFontSize;
    style.font = t.bold ? render::FontStyle::Bold : render::FontStyle::Regular;
    // Anchors run in rows of three from the top: MiddleRight is 5, so 5 % 3 = 2 picks Right and 5
    // / 3 = 1 picks Middle.
    int anchor = static_cast<int>(t.alignment);
    static constexpr render::HorizontalAlign columns[] = {render::HorizontalAlign::Left,
                                                          render::HorizontalAlign::Center,
                                                          render::HorizontalAlign::Right};
    static constexpr render::VerticalAlign rows[] = {
        render::VerticalAlign::Top, render::VerticalAlign::Middle, render::VerticalAlign::Bottom};
    style.horizontal = columns[anchor % 3];
    style.vertical = rows[anchor / 3];
    style.wrap = t.wrap;
    return style;
}

// Asking for the draw list here is what gets it built for the frame. Items are passed on in list
// order, which keeps later ones on top.
void AddOverlay(render::FrameDesc&, render::RenderSystem& renderer) {
    UISystem* system = UISystem::Current();
    if (!system) return;
    // What the window was last told, so the keyboard is started or stopped on a change and not
    // every frame. While there is no window it stays as it is, and the change goes out once there
    // is one.
    static bool typing = false;
    if (render::Window* window = renderer.window();
        window && typing != EventSystem::textInputWanted()) {
        typing = EventSystem::textInputWanted();
        typing ? window->StartTextInput() : window->StopTextInput();
    }
    for (const UIDrawItem& item : system->DrawList().items) {
        if (const auto* q = std::get_if<UIQuad>(&item)) {
            render::OverlayQuad quad;
            for (int i = 0; i < 4; ++i) {
                quad.corners[i] = q->corners[i];
                quad.uvs[i] = q->uvs[i];
            }
            quad.color = {q->color.r, q->color.g, q->color.b, q->color.a};
            if (q->sprite && !q->sprite->empty()) {
                // Below 0 the renderer has not been asked yet. The answer is kept even when it is
                // 0, so a picture that failed is not requested again until its path changes.
                if (q->sprite->textureId() < 0)
                    q->sprite->SetTextureId(static_cast<int>(renderer.Texture(q->sprite->path).id));
                quad.texture = render::TextureHandle{static_cast<uint32_t>(q->sprite->textureId())};
                if (!quad.texture)
                    continue;  // a picture that failed to load draws nothing, not a white box
            }
            // Taken only after the texture check, so a skipped picture leaves no unfilled item
            // behind.
            renderer.NextOverlayItem().content = quad;
        } else if (const auto* t = std::get_if<UIText>(&item)) {
            // Filled in place: last frame's string keeps its memory for this frame's text.
            render::OverlayItem& overlay = renderer.NextOverlayItem();
            auto* text = std::get_if<render::OverlayText>(&overlay.content);
            // The reused item may hold a quad from before; only then is a new text made in its
            // place.
            if (!text) text = &overlay.content.emplace<render::OverlayText>();
            text->text = t->text;
            text->rectSize = t->size;
            text->transform = t->transform;
            text->style = StyleOf(*t);
            text->color = {t->color.r, t->color.g, t->color.b, t->color.a};
        }
    }
}

// The comma expression registers AddOverlay during static initialisation and gives the constant
// its value, true.
const bool uiRendererRegistered = (render::RenderSystem::AddOverlayProvider(AddOverlay), true);

}  // namespace
}  // namespace ui
