/*
 * Builds scene nodes as JSON and drives a headless game with them. The node helpers nest into one
 * another, and UiGame writes the result as a scene asset, loads it and turns each input call into
 * events followed by a frame. Object finds loaded objects by path, which Get and Corners build on.
 */
#include "tests/platform/ui/UiTestSupport.h"

#include <stdexcept>

ARCHERY_CLASS(Probe);

core::Json RectNode(const std::string& name, core::Vector2 anchorMin, core::Vector2 anchorMax,
                    core::Vector2 pivot, core::Vector2 anchoredPosition, core::Vector2 sizeDelta,
                    Nodes components, Nodes children) {
    using core::FieldCodec;
    // The RectTransform goes in first and the caller's components follow in their given order,
    // which tests rely on when one object has several handlers.
    core::Json rect = {{"type", "RectTransform"},
                       {"anchorMin", FieldCodec<core::Vector2>::Write(anchorMin)},
                       {"anchorMax", FieldCodec<core::Vector2>::Write(anchorMax)},
                       {"pivot", FieldCodec<core::Vector2>::Write(pivot)},
                       {"anchoredPosition", FieldCodec<core::Vector2>::Write(anchoredPosition)},
                       {"sizeDelta", FieldCodec<core::Vector2>::Write(sizeDelta)}};
    core::Json all = core::Json::array({rect});
    for (auto& c : components) all.push_back(c);
    return {{"name", name}, {"components", all}, {"children", core::Json(children)}};
}

core::Json CentredNode(const std::string& name, core::Vector2 offset, core::Vector2 size,
                       Nodes components, Nodes children) {
    // With both anchors on the same point, sizeDelta is the size itself.
    return RectNode(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size,
                    std::move(components), std::move(children));
}

core::Json StretchedNode(const std::string& name, Nodes components, Nodes children) {
    // The anchors span the parent, so a sizeDelta of zero means exactly the parent's size.
    return RectNode(name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, std::move(components),
                    std::move(children));
}

core::Json CanvasNode(const std::string& name, Nodes children, int sortingOrder) {
    return {
        {"name", name},
        {"components", core::Json::array({{{"type", "Canvas"}, {"sortingOrder", sortingOrder}}})},
        {"children", core::Json(children)}};
}

core::Json ProbeComponent(const std::string& label) {
    return {{"type", "Probe"}, {"label", label}};
}

core::Json ImageComponent(core::Color color) {
    return {{"type", "Image"}, {"color", core::FieldCodec<core::Color>::Write(color)}};
}

UiGame::UiGame(const core::Json& objects, core::EngineOptions options) {
    // Cleared before the scene loads, so anything probes log while loading is kept.
    Probe::log.clear();
    game_ = std::make_unique<headless::HeadlessGame>(std::filesystem::path(), options);
    game_->WriteJsonAsset("Scenes/Test", {{"objects", objects}});
    // A failed start skips the load. The frame below runs either way, so tests have to check
    // loaded() themselves.
    loaded_ = game_->Start() && game_->LoadScene("Test");
    game_->Frames(1);
}

void UiGame::Push(core::InputEvent e) {
    core::Input::Push(e);
    game_->Frames(1);
}

void UiGame::Press(float x, float y) {
    Push({core::InputEvent::Type::PointerDown, {x, y}, {}, {}});
}
void UiGame::Move(float x, float y) {
    Push({core::InputEvent::Type::PointerMove, {x, y}, {}, {}});
}
void UiGame::Release(float x, float y) {
    Push({core::InputEvent::Type::PointerUp, {x, y}, {}, {}});
}
void UiGame::Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
}
void UiGame::Type(const std::string& text) {
    Push({core::InputEvent::Type::Text, {}, {}, text});
}
void UiGame::Key(core::KeyCode key) {
    // Pushed without a frame, so key down and key up are both handled in the single frame that
    // Push runs.
    core::Input::Push({core::InputEvent::Type::KeyDown, {}, key, {}});
    Push({core::InputEvent::Type::KeyUp, {}, key, {}});
}

core::GameObject& UiGame::Object(const std::string& path) {
    // "Canvas/Panel/Label" looks up the root "Canvas" and then "Panel/Label" below it. Without a
    // slash the root itself is the answer. A missing object throws, so callers always get a valid
    // reference.
    size_t slash = path.find('/');
    core::GameObject* root = core::GameObject::Find(path.substr(0, slash));
    core::Transform* t = root && slash != std::string::npos
                             ? root->transform().Find(path.substr(slash + 1))
                             : (root ? &root->transform() : nullptr);
    if (!t) throw std::runtime_error("no object " + path);
    return t->gameObject();
}

std::vector<core::Vector2> Corners(const std::string& path) {
    core::Vector3 corners[4];
    UiGame::Get<ui::RectTransform>(path).GetWorldCorners(corners);
    std::vector<core::Vector2> out;
    for (auto& c : corners) out.push_back({c.x, c.y});
    return out;
}
