#pragma once
// Plays a scenario (see ScenarioStep.h) through the real input, one step after
// the other at the start of each frame, before the window's and the user
// interface's input. The run ends when the last step is done, with exit code
// 0, or at the first step that fails, with exit code 1 and a message naming
// the step.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/scenario/ScenarioStep.h"

namespace scenario {

class ScenarioPlayer : public core::EngineSystem {
public:
    explicit ScenarioPlayer(std::vector<ScenarioStep> steps) : steps_(std::move(steps)) {}
    void BeginFrame() override;

    bool finished() const { return next_ >= steps_.size(); }

private:
    enum class Progress { Running, Done, Failed };

    Progress Tick(const ScenarioStep& step);
    Progress Tap(core::Vector2 at);
    Progress Aim(const AimSpec& aim);
    Progress Fail(std::string why);
    static void Push(core::InputEvent::Type type, core::Vector2 at);

    std::vector<ScenarioStep> steps_;
    size_t next_ = 0;
    // The step under way: how long it has run, in frames, unscaled game seconds
    // and on the wall clock, and its phase.
    int frames_ = 0;
    float startedAt_ = 0;
    std::chrono::steady_clock::time_point startedAtWall_;
    int phase_ = 0;
    core::Vector2 pointer_{0, 0};
    float pixelsPerDegree_[2] = {1, 1};  // yaw, pitch; learnt from the drag itself
    int moves_ = 0;
    core::Vector2 lastMove_{0, 0}, lastFacing_{0, 0};
    std::optional<core::Vector2>
        lastAim_;  // yaw, pitch of the last shot: where a zoom swings back to
    std::string failure_;
};

}  // namespace scenario
