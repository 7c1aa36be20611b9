/*
 * Writes a scene and its templates as JSON assets, boots a game on them, then lets tests tap the
 * screen and read positions.
 */
#include "tests/ui/MotionGame.h"

MotionGame::MotionGame(const core::Json& objects, bool frozen, core::EngineOptions options,
                       const core::Json& templates)
    : game_(options) {
    for (auto it = templates.begin(); it != templates.end(); ++it)
        game_.WriteJsonAsset(it.key(), it.value());
    game_.WriteJsonAsset("Scenes/Test", {{"objects", objects}});
    // A failed start skips the scene load and leaves loaded() false.
    loaded_ = game_.Start() && game_.LoadScene("Test");
    if (frozen) core::Time::timeScale = 0;
}

void MotionGame::Tap(core::Vector2 at) {
    core::Input::Push({core::InputEvent::Type::PointerDown, at, {}, {}});
    // The press gets its own frame, so the game handles it before the release is queued.
    Frames(1);
    core::Input::Push({core::InputEvent::Type::PointerUp, at, {}, {}});
    Frames(1);
}

core::Vector2 MotionGame::Position(const std::string& path) {
    core::Vector3 p = UiGame::Object(path).transform().position();
    return {p.x, p.y};
}

core::Json MotionCanvas(Nodes children) {
    return core::Json::array({CanvasNode("Canvas", std::move(children))});
}
