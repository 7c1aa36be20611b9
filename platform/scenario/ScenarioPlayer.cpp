#include "platform/scenario/ScenarioPlayer.h"

#include <cmath>

#include "platform/core/Dump.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"

namespace scenario {
namespace {

constexpr float kAimTolerance = 0.01f;  // degrees
constexpr int kMostAimMoves = 8;
constexpr float kDegreesAcrossTouch =
    45;  // a first guess of how far a drag across the touch area turns

const bool scenarioPlayerRegistered =
    core::RegisterSystem(core::SystemOrder::Scenario, [](const core::EngineOptions& options) {
        if (options.scenario.empty()) return std::unique_ptr<core::EngineSystem>();
        std::vector<ScenarioStep> steps;
        std::string error;
        if (!ScenarioStep::Load(options.scenario, steps, error)) {
            core::LogError("scenario: ", error);
            // An unreadable scenario fails the run rather than leaving the game running unchecked.
            if (core::Engine* engine = core::Engine::Current()) engine->Quit(1);
            return std::unique_ptr<core::EngineSystem>();
        }
        return std::unique_ptr<core::EngineSystem>(
            std::make_unique<ScenarioPlayer>(std::move(steps)));
    });

float SignedAngle(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

core::Vector2 Facing(const core::GameObject& turn) {
    const core::Vector3 e = turn.transform().eulerAngles();
    return {e.y, SignedAngle(e.x)};
}

std::optional<core::Vector2> CentreOf(const std::string& path, core::Vector2* size = nullptr) {
    core::GameObject* object = core::GameObject::FindByPath(path);
    if (!object || !object->activeInHierarchy() || !object->GetComponent<ui::RectTransform>())
        return std::nullopt;
    core::Vector3 corners[4];
    ui::RectTransform::Of(*object).GetWorldCorners(corners);
    if (size) *size = {corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    return core::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

}  // namespace

void ScenarioPlayer::Push(core::InputEvent::Type type, core::Vector2 at) {
    core::InputEvent event{};
    event.type = type;
    event.position = at;
    core::Input::Push(event);
}

void ScenarioPlayer::BeginFrame() {
    (void)scenarioPlayerRegistered;
    // Several instant steps (checks, pictures) run in one frame; a step that
    // takes frames ends this frame's turn.
    while (!finished()) {
        const ScenarioStep& step = steps_[next_];
        if (frames_ == 0) {
            startedAt_ = core::Time::unscaledTime;
            startedAtWall_ = std::chrono::steady_clock::now();
        }
        const Progress progress = Tick(step);
        ++frames_;
        if (progress == Progress::Running) return;
        if (progress == Progress::Failed) {
            core::LogError("scenario: step ", next_ + 1, " ", step.label, ": ", failure_);
            next_ = steps_.size();
            if (core::Engine* engine = core::Engine::Current()) engine->Quit(1);
            return;
        }
        ++next_;
        frames_ = 0;
        phase_ = 0;
        if (finished()) {
            core::LogInfo("scenario: all ", steps_.size(), " steps passed");
            if (core::Engine* engine = core::Engine::Current()) engine->Quit();
        }
    }
}

ScenarioPlayer::Progress ScenarioPlayer::Fail(std::string why) {
    failure_ = std::move(why);
    return Progress::Failed;
}

ScenarioPlayer::Progress ScenarioPlayer::Tick(const ScenarioStep& step) {
    using Kind = ScenarioStep::Kind;
    const float elapsed = core::Time::unscaledTime - startedAt_;
    switch (step.kind) {
        case Kind::Wait: {
            std::string unmet = step.condition.Unmet();
            if (unmet.empty()) return Progress::Done;
            // Headless with a fixed frame time the game clock runs far ahead of
            // the wall clock, while the network and the service threads answer
            // in wall time: a wait gives up only when both have run out.
            const std::chrono::duration<float> wall =
                std::chrono::steady_clock::now() - startedAtWall_;
            if (elapsed >= step.seconds && wall.count() >= step.seconds)
                return Fail("still after " + std::to_string(step.seconds) + " s: " + unmet);
            return Progress::Running;
        }
        case Kind::Expect: {
            std::string unmet = step.condition.Unmet();
            return unmet.empty() ? Progress::Done : Fail(unmet);
        }
        case Kind::Pause:
            return elapsed >= step.seconds ? Progress::Done : Progress::Running;
        case Kind::Tap: {
            if (phase_ == 0) {
                const std::optional<core::Vector2> centre = CentreOf(step.text);
                if (!centre) return Fail(step.text + " is not shown");
                pointer_ = *centre;
            }
            return Tap(pointer_);
        }
        case Kind::TapAt:
            return Tap(step.point);
        case Kind::Aim:
            return Aim(step.aim);
        case Kind::Back: {
            if (phase_ == 2) return Progress::Done;
            core::InputEvent key{};
            key.type =
                phase_ == 0 ? core::InputEvent::Type::KeyDown : core::InputEvent::Type::KeyUp;
            key.key = core::KeyCode::Escape;
            core::Input::Push(key);
            ++phase_;
            return Progress::Running;
        }
        case Kind::Type: {
            if (phase_ == 1) return Progress::Done;
            core::InputEvent text{};
            text.type = core::InputEvent::Type::Text;
            text.text = step.text;
            core::Input::Push(text);
            ++phase_;
            return Progress::Running;
        }
        case Kind::Screenshot:
            // The picture is of this frame as drawn: the next step waits for the
            // next frame, so its input cannot change what the picture shows.
            if (phase_++ == 1) return Progress::Done;
            return render::RenderSystem::RequestScreenshot(step.text)
                       ? Progress::Running
                       : Fail("nothing is drawn to take a picture of");
        case Kind::Dump:
            return core::WriteDump(step.text) ? Progress::Done : Fail("cannot write " + step.text);
    }
    return Fail("unknown step");
}

// A finger down in one frame and up in the next, as a quick tap is. Steps
// that push input end a frame later, once the game has seen it.
ScenarioPlayer::Progress ScenarioPlayer::Tap(core::Vector2 at) {
    if (phase_ == 2) return Progress::Done;
    Push(phase_ == 0 ? core::InputEvent::Type::PointerDown : core::InputEvent::Type::PointerUp, at);
    ++phase_;
    return Progress::Running;
}

// Phases: 0 finger down; 1 held while the view settles; 2 corrective drags,
// one a frame, until the turn object faces the aim; 3 one frame for the
// cameras to follow (and the picture of the aim); 4 finger up; 5 the game
// has seen it.
ScenarioPlayer::Progress ScenarioPlayer::Aim(const AimSpec& aim) {
    core::GameObject* turn = core::GameObject::FindByPath(aim.turn);
    if (!turn) return Fail(aim.turn + " does not exist");
    const core::Vector2 target{aim.yaw, aim.pitch};
    switch (phase_) {
        case 0: {
            core::Vector2 size;
            const std::optional<core::Vector2> centre = CentreOf(aim.touch, &size);
            if (!centre) return Fail(aim.touch + " is not shown");
            pixelsPerDegree_[0] = pixelsPerDegree_[1] = size.x / kDegreesAcrossTouch;
            // Down where the coming drag stays on the touch area: the view
            // swings back to the last aim when the finger lands.
            const core::Vector2 from = lastAim_.value_or(Facing(*turn));
            pointer_ = *centre;
            pointer_.x -= (target.x - from.x) * pixelsPerDegree_[0] / 2;
            pointer_.y += (target.y - from.y) * pixelsPerDegree_[1] / 2;
            Push(core::InputEvent::Type::PointerDown, pointer_);
            moves_ = 0;
            phase_ = 1;
            return Progress::Running;
        }
        case 1:
            if (core::Time::unscaledTime - startedAt_ >= aim.hold) phase_ = 2;
            return Progress::Running;
        case 2: {
            const core::Vector2 facing = Facing(*turn);
            // How far a pixel turns the view, learnt from the last move (the canvas scales drags).
            if (moves_ > 0)
                for (int axis = 0; axis < 2; ++axis) {
                    const float turned =
                        axis == 0 ? facing.x - lastFacing_.x : facing.y - lastFacing_.y;
                    const float moved = axis == 0 ? lastMove_.x : lastMove_.y;
                    if (std::abs(turned) > 0.05f && std::abs(moved) > 0.5f)
                        pixelsPerDegree_[axis] = std::abs(moved / turned);
                }
            const core::Vector2 error = target - facing;
            if ((std::abs(error.x) < kAimTolerance && std::abs(error.y) < kAimTolerance) ||
                moves_ == kMostAimMoves) {
                phase_ = 3;
                return Progress::Running;
            }
            // Right turns right, up looks up (a lower x angle).
            lastMove_ = {error.x * pixelsPerDegree_[0], -error.y * pixelsPerDegree_[1]};
            lastFacing_ = facing;
            pointer_ += lastMove_;
            Push(core::InputEvent::Type::PointerMove, pointer_);
            ++moves_;
            return Progress::Running;
        }
        case 3:
            phase_ = 4;
            if (!aim.screenshot.empty() && !render::RenderSystem::RequestScreenshot(aim.screenshot))
                return Fail("nothing is drawn to take a picture of");
            return Progress::Running;
        case 4:
            Push(core::InputEvent::Type::PointerUp, pointer_);
            lastAim_ = Facing(*turn);
            phase_ = 5;
            return Progress::Running;
        default:
            return Progress::Done;
    }
}

}  // namespace scenario
