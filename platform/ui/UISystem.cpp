/*
 * Runs the user interface's frame: BeginFrame lays out and then routes the input events, Render
 * lays out again after frame code, and DrawList collects the graphics when asked. A press finds
 * its handler once and keeps it in pressed_, so drags, the exit and the release go to that object
 * wherever the pointer is; text and keys go to the field in focused_. Both are held as references
 * that are resolved on use, because handlers may destroy objects between events.
 */
#include "platform/ui/UISystem.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace ui {
namespace {
UISystem* g_current = nullptr;

const bool uiSystemRegistered =
    core::RegisterSystem(core::SystemOrder::UI, [](const core::EngineOptions&) {
        return std::unique_ptr<core::EngineSystem>(std::make_unique<UISystem>());
    });

// Layout changes that resize other rectangles are followed up to this many rounds in one pass.
constexpr int kLayoutRounds = 4;
}  // namespace

UISystem* UISystem::Current() {
    return g_current;
}

UISystem::UISystem() {
    (void)uiSystemRegistered;
    g_current = this;
}

UISystem::~UISystem() {
    // A newer system may already have taken the place, and must then stay current.
    if (g_current == this) g_current = nullptr;
}

void UISystem::BeginFrame() {
    events_ = core::Input::BeginFrame();
    // Laid out before routing, so presses are matched with rectangles already fitted for this
    // frame.
    Layout();
    for (const core::InputEvent& e : events_) Route(e);
}

// The late layout raises the layout changes of what frame code moved; the
// draw list itself is built only when a renderer asks for it.
void UISystem::Render() {
    LateLayout();
}

void UISystem::LateLayout() {
    // Render and DrawList both come here; the first call in a frame does the work, and rectangles
    // moved after it wait for the next frame's layout.
    if (lateLayoutFrame_ == core::Time::frameCount) return;
    lateLayoutFrame_ = core::Time::frameCount;
    Layout();
}

void UISystem::Layout() {
    // Handlers of a layout change may resize other rectangles, so each round starts over until
    // nothing changed. The limit keeps two layouts that go on changing each other from looping for
    // ever.
    for (int round = 0; round < kLayoutRounds; ++round) {
        layoutChanged_.clear();
        Canvas::RootCanvases(canvases_);
        for (Canvas* canvas : canvases_) canvas->FitToScreen();
        RectTransform::LayOutChanged(layoutChanged_);
        if (layoutChanged_.empty()) return;
        RectTransform::RaiseLayoutChanges(layoutChanged_);
    }
}

const UIDrawList& UISystem::DrawList() {
    if (drawListFrame_ == core::Time::frameCount) return drawList_;
    drawListFrame_ = core::Time::frameCount;
    // Must come before the graphics draw, since they read their corners from the layout.
    LateLayout();
    drawList_.items.clear();
    GraphicsInDrawOrder(graphics_);
    for (Graphic* g : graphics_) g->Draw(drawList_);
    return drawList_;
}

namespace {
// Depth first, parents before their children, children in order.
void CollectGraphics(const core::Transform& t, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree, while a disabled graphic hides only itself: its
    // children are still visited.
    if (!t.gameObject().activeInHierarchy()) return;
    for (const auto& c : t.gameObject().components())
        if (Graphic* g = Graphic::As(*c); g && g->enabled()) out.push_back(g);
    for (const core::Transform* child : t.children()) CollectGraphics(*child, out);
}
}  // namespace

void UISystem::GraphicsInDrawOrder(std::vector<Graphic*>& out) {
    out.clear();
    static std::vector<Canvas*> canvases;  // scratch, kept with its memory
    Canvas::RootCanvases(canvases);
    for (Canvas* canvas : canvases) CollectGraphics(canvas->transform(), out);
}

InputField* UISystem::focusedInputField() const {
    return focused_.Get();
}

void UISystem::Focus(InputField* field) {
    InputField* previous = focusedInputField();
    if (previous == field) return;
    // Changed before the event is raised, so a listener that moves the focus itself is not
    // overwritten afterwards. Focusing the same field again returns above and does not end its
    // edit.
    focused_ = field;
    if (previous) previous->onEndEdit.Invoke(previous->text);
}

void UISystem::Route(const core::InputEvent& e) {
    using Type = core::InputEvent::Type;
    switch (e.type) {
        case Type::PointerDown:
            PointerDown(e.position);
            break;
        case Type::PointerMove:
            PointerMove(e.position);
            break;
        case Type::PointerUp:
            PointerUp(e.position);
            break;
        case Type::Text:
            if (InputField* field = focusedInputField()) field->Type(e.text);
            break;
        case Type::KeyDown:
            if (InputField* field = focusedInputField()) {
                if (e.key == core::KeyCode::Backspace) field->Backspace();
                // Return ends the edit through Focus, which raises onEndEdit.
                if (e.key == core::KeyCode::Return) Focus(nullptr);
            }
            break;
        case Type::KeyUp:
        case Type::FocusGained:
        case Type::FocusLost:
        case Type::EnterBackground:
            break;
    }
}

// Also moves lastPosition_ on, so call it once per pointer event; a second call would see no
// movement. From (100, 50) to (110, 45) the delta is (10, -5).
core::PointerEventData UISystem::EventAt(const core::Vector2& position) {
    core::PointerEventData data;
    data.position = position;
    data.pressPosition = pressPosition_;
    data.delta = position - lastPosition_;
    lastPosition_ = position;
    return data;
}

void UISystem::PointerDown(const core::Vector2& position) {
    // A press whose release never came ends where the pointer was last seen, so no object keeps it
    // for ever.
    if (pressed_) PointerUp(lastPosition_);
    // Looked up after the stale press has ended, because its handlers may have changed what lies
    // here.
    core::GameObject* handler = EventSystem::HandlerAt(position);
    // A press anywhere but on the focused field ends its edit.
    if (InputField* field = focusedInputField(); field && handler != &field->gameObject())
        Focus(nullptr);
    pressed_ = handler;
    pressExited_ = false;
    // Set before EventAt, so a press reports a delta of zero and itself as the press position.
    pressPosition_ = lastPosition_ = position;
    core::PointerEventData data = EventAt(position);
    if (handler) Deliver(*handler, PointerMoment::Down, data);
}

void UISystem::PointerMove(const core::Vector2& position) {
    core::PointerEventData data = EventAt(position);
    core::GameObject* pressed = pressed_.Get();
    if (!pressed) return;
    std::vector<core::Ref<Selectable>> controls;
    for (Selectable* s : pressed->GetComponents<Selectable>()) controls.emplace_back(s);
    for (auto& control : controls)
        if (Selectable* s = control.Get(); s && s->isActiveAndEnabled()) s->OnDrag(data);
    // pressed_ is tested again because a drag handler may have destroyed the object. The exit is
    // sent once per press, even if the pointer comes back, and drags go on after it.
    if (!pressExited_ && pressed_ && !PointerStillOver(*pressed_, position)) {
        pressExited_ = true;
        Deliver(*pressed_, PointerMoment::Exit, data);
    }
}

void UISystem::PointerUp(const core::Vector2& position) {
    core::PointerEventData data = EventAt(position);
    core::Ref<core::GameObject> pressed = pressed_;
    // Cleared before the handlers run, so the press is already over for whatever they do; the
    // local reference still tells whether the object survived the release.
    pressed_.Reset();
    if (!pressed) return;
    Deliver(*pressed, PointerMoment::Up, data);
    // A lifted finger leaves the object too.
    if (!pressExited_ && pressed) Deliver(*pressed, PointerMoment::Exit, data);
}

bool UISystem::PointerStillOver(const core::GameObject& object,
                                const core::Vector2& position) const {
    core::GameObject* hit = EventSystem::RaycastTop(position);
    // A hit on a child counts as being over the object, such as a label on its button. Another
    // object on top counts as having left it.
    return hit && (hit == &object || hit->transform().IsChildOf(object.transform()));
}

void UISystem::Deliver(core::GameObject& object, PointerMoment moment,
                       const core::PointerEventData& data) {
    // Handlers may destroy, disable or add components while we call them.
    std::vector<core::Ref<core::Component>> targets;
    for (const auto& c : object.components())
        if (c->classInfo().moments & core::kMomentPointer) targets.emplace_back(c.get());
    for (auto& target : targets) {
        core::Component* c = target.Get();
        // Checked right before each call, since an earlier handler may have destroyed or disabled
        // this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        switch (moment) {
            case PointerMoment::Down:
                c->OnPointerDown(data);
                break;
            case PointerMoment::Up:
                c->OnPointerUp(data);
                break;
            case PointerMoment::Exit:
                c->OnPointerExit(data);
                break;
        }
    }
}

}  // namespace ui
