#pragma once
// The state machine of an animator, a data asset {"class": "AnimatorController"}:
// states that play a clip, and transitions that a named trigger (or the end
// of a clip) starts, cross-fading into the next state. Shared by every
// animator that names it; the format is in assets/Animations/README.md.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace anim {

struct AnimatorState {
    std::string name;
    std::string clip;  // clip asset path
    float speed = 1;   // multiplies the animator's speed
    static void Reflect(core::ClassBuilder<AnimatorState>& c);
};

// `from` is a state name or "Any"; without a trigger the transition is taken
// when the from-state's clip has played through once.
struct AnimatorTransition {
    std::string from = "Any";
    std::string trigger;
    std::string to;
    float duration = 0.2f;  // cross-fade seconds of animator time
    static void Reflect(core::ClassBuilder<AnimatorTransition>& c);
};

class AnimatorController {
public:
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    static void Reflect(core::ClassBuilder<AnimatorController>& c);

    // Loads once with its clips and checks names; content errors are logged
    // naming file and field. Null, with the error in `ctx`, when the file is missing.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path,
                                                          core::LoadContext& ctx);

    static constexpr int kAny = -1;
    static constexpr int kAtClipEnd = -1;

    // What the animators play, resolved from the names above.
    struct Transition {
        int from = kAny;
        int trigger = kAtClipEnd;
        int to = 0;
        float duration = 0;
    };
    // One transform channel set, or one numeric field, that some clip animates.
    struct BoneSlot {
        std::string path;
        bool position = false, rotation = false, scale = false;
        std::string originFile, originField;  // the first clip track that uses it, for messages
    };
    struct PropertySlot {
        std::string path, component, field;
        int count = 1;
        std::string originFile, originField;
    };
    struct StateData {
        std::shared_ptr<const AnimationClip>
            clip;                       // null: a missing clip, the state holds the rest pose
        std::vector<int> trackSlot;     // per clip track, its bone slot
        std::vector<int> propertySlot;  // per property track, its property slot
    };

    int StateIndex(std::string_view name) const;
    int TriggerIndex(std::string_view name) const;  // -1 when no transition uses it
    bool HasTrigger(std::string_view name) const { return TriggerIndex(name) >= 0; }
    const std::vector<std::string>& triggers() const { return triggerNames_; }
    int defaultStateIndex() const { return defaultIndex_; }
    const std::vector<Transition>& resolvedTransitions() const { return resolved_; }
    const std::vector<BoneSlot>& boneSlots() const { return boneSlots_; }
    const std::vector<PropertySlot>& propertySlots() const { return propertySlots_; }
    const StateData& stateData(int state) const { return stateData_[static_cast<size_t>(state)]; }
    const std::string& file() const { return file_; }

private:
    void Resolve(core::LoadContext& ctx);
    int BoneSlotFor(const std::string& path, const std::string& file, const std::string& field);
    int PropertySlotFor(const PropertyTrack& p, const std::string& file, const std::string& field,
                        core::LoadContext& ctx);

    std::string file_;
    int defaultIndex_ = -1;
    std::vector<std::string> triggerNames_;
    std::unordered_map<std::string, int> triggerIndex_;
    std::unordered_map<std::string, int> stateIndex_;
    std::vector<Transition> resolved_;
    std::vector<BoneSlot> boneSlots_;
    std::vector<PropertySlot> propertySlots_;
    std::vector<StateData> stateData_;
};

}  // namespace anim
