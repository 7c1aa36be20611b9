#pragma once
// What the motion tests share: a headless game on a fresh asset folder that
// also sees the game's sounds, a scene of user-interface nodes, frames of
// 1/64 s (exact in binary, so timings land on whole frames) and, by default,
// the world frozen at time scale 0 as on the home screen.
#include <string>

#include "tests/audio/AudioScenes.h"
#include "tests/platform/ui/UiTestSupport.h"

class MotionGame {
public:
    static constexpr float kDt = 1.0f / 64;
    static constexpr int kFramesPerSecond = 64;

    // Writes the templates (path to node), loads `objects` as the scene "Test"; no frame has run
    // yet.
    explicit MotionGame(const core::Json& objects, bool frozen = true,
                        core::EngineOptions options = {},
                        const core::Json& templates = core::Json::object());

    bool loaded() const { return loaded_; }
    audio_tests::AudioGame& game() { return game_; }

    void Frames(int count, float dt = kDt) { game_.Frames(count, dt); }
    // Pushes a press and a release at a screen point, one frame each.
    void Tap(core::Vector2 at);

    // World (screen) position of an object's pivot.
    static core::Vector2 Position(const std::string& path);
    static float Scale(const std::string& path) {
        return UiGame::Object(path).transform().localScale().x;
    }
    static float Alpha(const std::string& path) { return UiGame::Get<ui::Graphic>(path).color.a; }

private:
    audio_tests::AudioGame game_;
    bool loaded_ = false;
};

// A canvas holding `children`: 540x960 pixels at half the 1080x1920 reference.
core::Json MotionCanvas(Nodes children);
