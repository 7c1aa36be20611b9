#pragma once
// Plays a character's scripted route: idle, walk straight ahead, turn left,
// right or around, in order and for ever. It drives the animator by trigger,
// moves and turns the root itself, stops while something blocks the way and
// keeps the feet on the ground. A zombie that has played its whole script
// bites, and one second later the level is lost unless it was shot.
// Runs its first frame before the EnemyBody of the same object (it sets the
// body's isZombie, which picks the ragdoll).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

class EnemyMovment : public core::Component {
public:
    enum class MotionClips : int32_t {
        Idle = 0,   // stand and play an idle animation for a time
        Walk = 1,   // walk straight ahead for a distance
        Turn = 2,   // turn around on the spot
        Left = 3,   // turn left 90 degrees
        Right = 4,  // turn right 90 degrees
    };

    // One step of the script, set by the designer.
    struct Action {
        MotionClips clip = MotionClips::Idle;
        // A walk's end marker: when set it defines `distance` and is removed from the stage.
        core::Ref<core::Transform> toPoint;
        float distance = 1;     // world units
        float speed = 1;        // units per second, and the animator speed while walking
        int32_t IdleIndex = 9;  // the idle trigger's number; 9 picks one of 1 to 8 once per level
        float duration = 1;     // idle seconds
        float turnSpeed = 180;  // degrees per second
        static void Reflect(core::ClassBuilder<Action>& c);
    };

    // ---- designer-set ----
    bool hasBomb = false;  // carries a bomb: the animation set of the triggers ending in "1"
    std::vector<Action> allAction;
    core::Ref<core::Transform> forward;  // the obstacle probe in front of the character
    float _radius = 0.15f;
    core::Ref<core::Transform> hip;
    core::Ref<core::Transform> feet1, feet2;
    core::Ref<core::Transform> master;  // its height is the ground height for the feet
    bool isZombie = false;
    float wait = 0;  // seconds after play begins before the first action

    // ---- run time ----
    int32_t layerMask = 0;
    int32_t currentIndex = 0;  // the next action to start
    float currentTime = 0;     // idle seconds left
    float currentDistance = 0;
    float currentAngle = 0;  // negative for a left turn
    bool addQuick = false;   // the next bomb carrier's walk starts with the quick walk
    float currentSpeed = 0;  // units per second, or degrees per second (negative to the left)
    core::Ref<anim::Animator> anim;
    std::vector<core::Ref<core::Collider>> allColliders;
    bool iteration = false;  // at least one action has started
    bool isWaiting = false;
    bool isActivated = false;
    float AttackTime = 0;  // seconds until a zombie's bite loses the level
    bool hasStep = false;
    bool isWalking = false;
    std::string walkTrigger;
    std::string idleTrigger;

    static void Reflect(core::ClassBuilder<EnemyMovment>& c);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Activate();
    // A zombie walks on into a civilian's body part.
    bool checkCollider(core::Collider& c) const;
    void UpdateWalkState();

    void ResolveScript();
    // False when it started the zombie's attack instead.
    bool StartNextAction();
    void Turn(float dt);
    void Walk(float dt);
    // The first collider in the probe that is not the character's own; null when clear.
    core::Collider* Probe();
    void Ground();
    void Trigger(const std::string& name);
    void SetAnimatorSpeed(float speed);
    void FrightenVictim();

    bool counted_ = false;  // raised the zombie count
    std::vector<core::Collider*> found_;
};

namespace core {

// A clip is written by name ("Walk") or by number.
template <>
struct FieldCodec<EnemyMovment::MotionClips> {
    static void Read(EnemyMovment::MotionClips& out, const Json& value, LoadContext& ctx);
    static Json Write(const EnemyMovment::MotionClips& clip);
};

}  // namespace core
