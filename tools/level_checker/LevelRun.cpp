#include "tools/level_checker/LevelRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/ui/RectTransform.h"
#include "shooting/Shooting.h"
#include "targets/Targets.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kZoomWait = 0.3f;       // the scope is up after a quarter second
constexpr float kSightWait = 8;         // how long to hold for a target to come into sight
constexpr float kShotTimeout = 15;      // a shot's flight and slow motion end well before this
constexpr float kSettleTime = 0.5f;     // falls and chains after the shot
constexpr float kDecisionWait = 12;     // the empty-quiver wait, then the result
constexpr float kAimTolerance = 0.01f;  // degrees
constexpr int kMostMoves = 8;

// Press and release over a button, as a finger does.
bool Click(headless::HeadlessGame& game, const std::string& path) {
    core::GameObject* button = core::GameObject::FindByPath(path);
    if (!button || !button->activeInHierarchy()) return false;
    const core::Vector2 at = ui::RectTransform::Of(*button).WorldCentre();
    core::Input::PushPointer(core::InputEvent::Type::PointerDown, at);
    game.Frames(1, kDt);
    core::Input::PushPointer(core::InputEvent::Type::PointerUp, at);
    game.Frames(1, kDt);
    return true;
}

bool Decided() {
    return GamePlayManager::me && GamePlayManager::me->isGameOver;
}

// The scene's player rig and play overlay, and the finger on it.
class Archer {
public:
    Archer(headless::HeadlessGame& game, core::GameObject& overlay, core::Transform& viewRig,
           core::Transform& anchor, Arrow& arrow, render::Camera& view, float sigma, uint32_t seed)
        : game_(game),
          viewRig_(viewRig),
          arrow_(arrow),
          finder_(viewRig, anchor, view, Crosshair(overlay)),
          sigma_(sigma),
          random_(seed) {
        core::Vector3 corners[4];
        ui::RectTransform::Of(overlay).GetWorldCorners(corners);
        centre_ = ui::RectTransform::Of(overlay).WorldCentre();
        // A finger that leaves the touch rectangle lets go: drags stay this far inside it.
        low_ = {corners[0].x + 2, corners[0].y + 2};
        high_ = {corners[2].x - 2, corners[2].y - 2};
        yawPixels_ = pitchPixels_ = (corners[2].x - corners[0].x) / 45;
    }

    void RaiseBow() {
        core::Input::PushPointer(core::InputEvent::Type::PointerDown, centre_);
        game_.Frames(1, kDt);
        core::Input::PushPointer(core::InputEvent::Type::PointerUp, centre_);
        game_.Frames(1, kDt);
        game_.RunFor(kZoomWait, kDt);
        lastAim_ = {viewRig_.eulerAngles().y, core::SignedAngle(viewRig_.eulerAngles().x)};
    }

    // Zooms in, waits for a target in sight, drags onto it and lets go.
    // Nothing in sight: the finger lifts anyway (the arrow is spent) and the aim is empty.
    std::optional<Aim> Shoot() {
        // The finger goes down where the coming drag stays on the touch
        // rectangle: leaving it would fire early. The zoom returns to the last
        // shot's aim, and the crosshair ray does not depend on the zoom.
        pointer_ = centre_;
        if (const std::optional<Aim> early = finder_.Find()) {
            pointer_.x -= (early->yaw - lastAim_.yaw) * yawPixels_ / 2;
            pointer_.y += (early->pitch - lastAim_.pitch) * pitchPixels_ / 2;
        }
        core::Input::PushPointer(core::InputEvent::Type::PointerDown, pointer_);
        game_.Frames(1, kDt);
        game_.RunFor(kZoomWait, kDt);
        // Searched again: targets move.
        std::optional<Aim> aim = finder_.Find();
        for (float waited = 0; !aim && waited < kSightWait && !Decided(); waited += 0.1f) {
            game_.RunFor(0.1f, kDt);
            aim = finder_.Find();
        }
        if (aim) DragTo(Missed(*aim));
        core::Input::PushPointer(core::InputEvent::Type::PointerUp, pointer_);
        game_.Frames(1, kDt);
        if (!aim) return aim;
        lastAim_ = {viewRig_.eulerAngles().y, core::SignedAngle(viewRig_.eulerAngles().x)};
        return lastAim_;
    }

    // Runs until the arrow has landed, the world runs at full speed and the scope is down.
    void AwaitShot() {
        game_.Frames(2, kDt);
        for (float t = 0; t < kShotTimeout; t += kDt) {
            if (!arrow_.gameObject().activeSelf() && core::Time::timeScale == 1) break;
            game_.Frames(1, kDt);
        }
        game_.RunFor(kSettleTime, kDt);
    }

private:
    // Where a thumb meaning `aim` really lets go.
    Aim Missed(Aim aim) {
        if (sigma_ <= 0) return aim;
        std::normal_distribution<float> error(0, sigma_);
        aim.yaw += error(random_);
        aim.pitch += error(random_);
        return aim;
    }

    static core::Vector2 Crosshair(core::GameObject& overlay) {
        const core::Vector3 p = overlay.transform().position();
        return {p.x, p.y};
    }

    // Corrected moves: right turns right, up raises the aim. How far a pixel
    // turns the view is learnt from the moves themselves (canvas scaling).
    void DragTo(const Aim& aim) {
        for (int attempt = 0; attempt < kMostMoves; ++attempt) {
            const float yaw = viewRig_.eulerAngles().y,
                        pitch = core::SignedAngle(viewRig_.eulerAngles().x);
            const float yawError = aim.yaw - yaw, pitchError = aim.pitch - pitch;
            if (std::abs(yawError) < kAimTolerance && std::abs(pitchError) < kAimTolerance) break;
            const core::Vector2 wanted =
                pointer_ + core::Vector2{yawError * yawPixels_, -pitchError * pitchPixels_};
            const core::Vector2 clamped{std::clamp(wanted.x, low_.x, high_.x),
                                        std::clamp(wanted.y, low_.y, high_.y)};
            const core::Vector2 move = clamped - pointer_;
            if (std::abs(move.x) < 0.01f && std::abs(move.y) < 0.01f) break;  // as far as it goes
            pointer_ = clamped;
            core::Input::PushPointer(core::InputEvent::Type::PointerMove, pointer_);
            game_.Frames(1, kDt);
            const float turned = viewRig_.eulerAngles().y - yaw;
            const float raised = core::SignedAngle(viewRig_.eulerAngles().x) - pitch;
            if (std::abs(turned) > 0.05f && std::abs(move.x) > 0.5f)
                yawPixels_ = std::abs(move.x / turned);
            if (std::abs(raised) > 0.05f && std::abs(move.y) > 0.5f)
                pitchPixels_ = std::abs(move.y / raised);
        }
        game_.Frames(1, kDt);  // the render camera catches up with the view
    }

    headless::HeadlessGame& game_;
    core::Transform& viewRig_;
    Arrow& arrow_;
    ShotFinder finder_;
    core::Vector2 centre_{0, 0}, pointer_{0, 0}, low_{0, 0}, high_{0, 0};
    Aim lastAim_;                            // where the next zoom-in swings back to
    float yawPixels_ = 1, pitchPixels_ = 1;  // pointer pixels per degree of turn
    float sigma_;
    std::mt19937 random_;
};

}  // namespace

std::string LevelResult::Line() const {
    std::string line = "level " + std::to_string(level) + ": " + (won ? "won" : "NOT won") + ", " +
                       std::to_string(arrowsUsed) + " of " + std::to_string(arrowsGranted) +
                       " arrows, shots";
    for (const Aim& a : shots) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, " %.1f/%.1f", a.yaw, a.pitch);
        line += buffer;
    }
    if (!note.empty()) line += " (" + note + ")";
    return line;
}

std::string Difficulty::Line() const {
    char buffer[160];
    std::snprintf(
        buffer, sizeof buffer,
        "win rate %.0f%% (%d of %d at %.2f deg), %.1f arrows a win, %d losses out of arrows",
        WinRate() * 100, wins, trials, sigma, ArrowsPerWin(), emptyQuivers);
    return buffer;
}

Difficulty LevelRun::Measure(int level, int trials, float sigma) {
    Difficulty d;
    d.sigma = sigma;
    for (int i = 0; i < trials; ++i) {
        const LevelResult trial = Play(level, sigma, static_cast<uint32_t>(level * 7919 + i));
        ++d.trials;
        if (std::getenv("LEVEL_CHECKER_TRIALS")) std::fprintf(stderr, "%s\n", trial.Line().c_str());
        if (trial.won) {
            ++d.wins;
            d.arrowsInWins += trial.arrowsUsed;
        } else if (trial.arrowsUsed == trial.arrowsGranted) {
            ++d.emptyQuivers;
        }
    }
    return d;
}

LevelResult LevelRun::Play(int level, float sigma, uint32_t seed) {
    LevelResult result;
    result.level = level;
    core::Log::SetLevel(core::LogLevel::Error);
    // A fixed day whose daily reward was already looked at, and the game
    // already rated: no prompt covers the play screen.
    core::EngineOptions options;
    options.date = "2024-03-15";
    options.setPrefs = {"LastDay=20240315", "Rated=1",
                        "CompletedLevels=" + std::to_string(level - 1)};
    headless::HeadlessGame game(headless::GameAssets(), options);
    if (!game.Start()) {
        result.note = "the engine did not start";
        return result;
    }
    core::PersistedBase::ForgetAll();
    if (!game.LoadScene("GamePlay")) {
        result.note = "GamePlay did not load";
        return result;
    }
    game.Frames(3, kDt);
    core::GameObject* overlay = core::GameObject::FindByPath("Canvas/PlayScreen/PlayOverlay");
    core::GameObject* rig = core::GameObject::FindByPath("PlayerRig/ViewPivot/ViewRig");
    core::GameObject* anchor =
        core::GameObject::FindByPath("PlayerRig/ViewPivot/ViewRig/NormalView");
    core::GameObject* arrow = core::GameObject::FindByPath("PlayerRig/Arrow");
    render::Camera* view = render::Camera::main();
    if (!GamePlayManager::me || !overlay || !rig || !anchor || !arrow ||
        !arrow->GetComponent<Arrow>() || !view) {
        result.note = "the scene lacks its manager, rig, overlay, arrow or camera";
        return result;
    }
    if (LevelSelection::CurrentLevel != level) {
        result.note = "no such level";
        return result;
    }

    if (!Click(game, "Canvas/Home/PlayButton")) {
        result.note = "no Play button on the home screen";
        return result;
    }
    game.Frames(2, kDt);
    result.arrowsGranted = GamePlayManager::arrowCount;
    Archer archer(game, *overlay, rig->transform(), anchor->transform(),
                  *arrow->GetComponent<Arrow>(), *view, sigma, seed);
    archer.RaiseBow();

    while (!Decided() && GamePlayManager::arrowCount > 0) {
        const int arrowsBefore = GamePlayManager::arrowCount;
        const std::optional<Aim> aim = archer.Shoot();
        if (GamePlayManager::arrowCount == arrowsBefore && !Decided()) {
            result.note = "a release fired no arrow";
            break;
        }
        if (!aim) {
            result.note = "no live target in sight";
            break;
        }
        result.shots.push_back(*aim);
        archer.AwaitShot();
    }
    for (float t = 0; t < kDecisionWait && !Decided(); t += 0.1f) game.RunFor(0.1f, kDt);
    result.arrowsUsed = result.arrowsGranted - GamePlayManager::arrowCount;
    result.won = Decided() && LevelSelection::CompletedLevels == level;
    if (!result.won && result.note.empty())
        result.note = Decided() ? "lost" : "undecided after the last arrow";
    return result;
}

std::optional<int> LevelRun::ShippedLevels() {
    core::Assets::SetRoot(headless::GameAssets());
    const GameData* data = core::Assets::LoadData<GameData>("GameData");
    if (!data) return std::nullopt;
    return data->MaxLevels;
}
