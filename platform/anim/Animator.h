#pragma once
// Plays an animator controller on the bones below its object: named triggers
// start transitions, `speed` scales playback (negative plays backwards), and
// clip events call methods by name on this object's components. Advanced by
// the AnimationSystem after the frame calls and before the late frame, so a
// late frame sees (and may correct) this frame's pose.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace anim {

class Animator : public core::Component {
public:
    std::string controller;  // path of an AnimatorController data asset
    float speed = 1;         // negative plays backwards
    // "Normal": scaled frame time; "UnscaledTime": runs on while the world is frozen.
    std::string updateMode = "Normal";
    std::string defaultState;  // empty: the controller's default state

    static void Reflect(core::ClassBuilder<Animator>& c);

    // Stays set until a transition takes it or it is reset; an unknown name is logged once.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Enters a state at once, without a cross-fade.
    void Play(std::string_view state);

    // The state playing (or fading in); empty without a controller.
    std::string_view currentState() const;
    // Seconds into the current state's clip, in [0, clip length].
    float stateTime() const { return time_; }
    bool IsInTransition() const { return fadeDuration_ > 0 && fade_ < fadeDuration_; }
    // Null when the controller is missing.
    const AnimatorController* controllerAsset() const { return controller_.get(); }

    // One step of `frameTime` seconds (before `speed`); the AnimationSystem calls it.
    void Advance(float frameTime);
    bool unscaled() const { return updateMode == "UnscaledTime"; }

    ~Animator() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct BonePose {
        core::Vector3 position{0, 0, 0};
        core::Quaternion rotation{1, 0, 0, 0};
        core::Vector3 scale{1, 1, 1};
    };
    struct BoneBinding {
        core::Ref<core::Transform> bone;
        bool everBound = false;  // lost after binding: looked for again
        BonePose rest, output, from;
    };
    struct PropertyBinding {
        core::Ref<core::Component> target;
        const core::FieldInfo* field = nullptr;
        std::array<float, 4> rest{}, output{}, from{};
    };

    bool EnsureLoaded();
    void Bind();
    core::Transform* FindBone(const std::string& path) const;
    void BindProperty(size_t slot);
    void Enter(int state, float fade);
    bool TakeTransition();
    void AdvanceTime(float step);
    void ApplyPose();
    void WriteProperty(PropertyBinding& p, int count);
    void SendEvent(const std::string& method);
    void BindError(const std::string& file, const std::string& field, const std::string& message);

    std::shared_ptr<const AnimatorController> controller_;
    bool loadTried_ = false, bound_ = false;
    std::vector<BoneBinding> bones_;
    std::vector<PropertyBinding> properties_;
    std::vector<char> triggers_;
    std::vector<std::string> reported_;  // unknown triggers and unanswered events, logged once each
    int state_ = -1;
    float time_ = 0;
    bool fresh_ = true;  // nothing played yet in this state: its start point counts for events
    bool playedThrough_ = false;
    float fade_ = 0, fadeDuration_ = 0;
    // Methods of this step's events, called once the pose is written.
    std::vector<std::string> fired_;
    core::LoadContext writeContext_{"animation"};
};

}  // namespace anim
