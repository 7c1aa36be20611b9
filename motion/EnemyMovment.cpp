/*
 * Runs a character's scripted steps and, for a zombie, the bite that ends them. Start resolves the
 * script and the trigger names, and a delayed Activate lets Update run. Update works off whichever
 * of currentAngle, currentDistance and currentTime is non-zero and calls StartNextAction once all
 * three are exactly 0, so each has to land on 0 rather than near it. Separately, LateUpdate and
 * FixedUpdate shift the hip so that the feet meet the ground.
 */
#include "motion/EnemyMovment.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/Audio.h"
#include "gameplay/Gameplay.h"
#include "motion/ZombieSound.h"
#include "targets/Targets.h"

namespace {

// The order must match the values of MotionClips: Read turns an index into a clip and Write does
// the reverse.
constexpr std::array<const char*, 5> kClipNames = {"Idle", "Walk", "Turn", "Left", "Right"};
constexpr float kActivateDelay = 0.5f;
constexpr float kBiteDelay = 0.5f;
constexpr float kAttackSeconds = 1;

bool GameOver() {
    return GamePlayManager::me && GamePlayManager::me->isGameOver;
}

// The three turns on the spot: the trigger (with a bomb, the one ending in "1")
// and the angle, negative to the left.
struct TurnClip {
    EnemyMovment::MotionClips clip;
    const char* trigger;
    const char* bombTrigger;
    float angle;
};
constexpr std::array<TurnClip, 3> kTurns{{
    {EnemyMovment::MotionClips::Turn, "Back", "Back1", 180},
    {EnemyMovment::MotionClips::Left, "Left", "Left1", -90},
    {EnemyMovment::MotionClips::Right, "Right", "Right1", 90},
}};

// The clip has to be Turn, Left or Right; for another one find_if would return the end of the
// table, which must not be dereferenced.
const TurnClip& TurnOf(EnemyMovment::MotionClips clip) {
    return *std::find_if(kTurns.begin(), kTurns.end(),
                         [clip](const TurnClip& t) { return t.clip == clip; });
}

}  // namespace

void EnemyMovment::Action::Reflect(core::ClassBuilder<Action>& c) {
    c.Field("clip", &Action::clip)
        .Field("toPoint", &Action::toPoint)
        .Field("distance", &Action::distance)
        .Field("speed", &Action::speed)
        .Field("IdleIndex", &Action::IdleIndex)
        .Field("duration", &Action::duration)
        .Field("turnSpeed", &Action::turnSpeed);
}

void EnemyMovment::Reflect(core::ClassBuilder<EnemyMovment>& c) {
    c.Field("hasBomb", &EnemyMovment::hasBomb)
        .Field("allAction", &EnemyMovment::allAction)
        .Field("forward", &EnemyMovment::forward)
        .Field("_radius", &EnemyMovment::_radius)
        .Field("hip", &EnemyMovment::hip)
        .Field("feet1", &EnemyMovment::feet1)
        .Field("feet2", &EnemyMovment::feet2)
        .Field("master", &EnemyMovment::master)
        .Field("isZombie", &EnemyMovment::isZombie)
        .Field("wait", &EnemyMovment::wait)
        .Method("Activate", &EnemyMovment::Activate);
}

void EnemyMovment::Start() {
    if (isZombie) {
        ZombieSound::zombieCount += 1;
        counted_ = true;
    }
    anim = GetComponent<anim::Animator>();
    layerMask = static_cast<int32_t>(core::Layers::GetMask({"Default", "Ground"}));
    allColliders.clear();
    for (core::Collider* collider : GetComponentsInChildren<core::Collider>())
        allColliders.emplace_back(collider);
    ResolveScript();
    if (hasBomb) addQuick = true;
    walkTrigger = hasBomb ? "Walk1" : "Walk";
    // Used while waiting for play and when a walk is blocked. A bomb takes precedence, so a zombie
    // with one gets "idle" rather than "Attack".
    idleTrigger = hasBomb ? "idle" : isZombie ? "Attack" : "1";
    if (isZombie) {
        if (auto* body = GetComponent<EnemyBody>()) body->isZombie = true;
        if (auto* destroyOnHit = GetComponent<DestroyOnHit>()) destroyOnHit->isZombie = true;
    }
    // Activate is called by name, the same name that Reflect registers; until it has run, Update
    // returns at once.
    Invoke("Activate", kActivateDelay);
}

// Turns end markers into distances in the ground plane, each measured from the marker before it,
// the first from the character's own position. From (0, 0) with markers at (0, 3) and (4, 3) the
// walks are 3 and 4 long. A walk without a marker keeps the designer's distance.
void EnemyMovment::ResolveScript() {
    if (allAction.empty())
        core::LogError(core::ObjectPath(&gameObject()),
                       ": EnemyMovment.allAction is empty; the character stands still");
    const core::Vector3 start = transform().position();
    core::Vector2 previous{start.x, start.z};
    for (Action& a : allAction) {
        if (a.clip == MotionClips::Walk && a.toPoint) {
            const core::Vector3 p = a.toPoint->position();
            core::Destroy(&a.toPoint->gameObject());
            a.distance = glm::length(core::Vector2(p.x, p.z) - previous);
            previous = {p.x, p.z};
        }
        if (a.clip == MotionClips::Idle && a.IdleIndex == 9)
            a.IdleIndex = core::Random::Range(1, 9);
    }
}

void EnemyMovment::Activate() {
    isActivated = true;
}

void EnemyMovment::Update() {
    if (!isActivated || GameOver()) return;
    const float dt = core::Time::deltaTime;
    if (AttackTime > 0) {
        AttackTime -= dt;
        if (AttackTime <= 0) {
            if (GamePlayManager::me)
                GamePlayManager::me->LostNow(GamePlayManager::LossCause::CivilianBitten);
            // The bite state is still set, so an Update that ran on from here could begin another
            // bite.
            SetEnabled(false);
        }
        return;
    }
    if (!GamePlayManager::started) {
        if (!isWaiting) {
            isWaiting = true;
            Trigger(idleTrigger);
        }
        return;
    }
    if (wait > 0) {
        wait -= dt;
        return;
    }
    if (currentDistance == 0 && currentTime == 0 && currentAngle == 0 && !StartNextAction()) return;
    if (currentAngle != 0) Turn(dt);
    if (currentDistance != 0) Walk(dt);
    if (currentTime > 0) currentTime = std::max(currentTime - dt, 0.0f);
}

bool EnemyMovment::StartNextAction() {
    SetAnimatorSpeed(1);
    // currentIndex is 0 both before the first step and after the last; iteration tells them apart.
    // With three actions the index runs 0, 1, 2, 0, and the bite comes on the second 0, once the
    // third action has finished. An empty script never sets iteration, so such a zombie does not
    // bite.
    if (isZombie && currentIndex == 0 && iteration) {
        if (AudioManager::me) AudioManager::me->Invoke("Bite", kBiteDelay);
        Trigger("Attack");
        AttackTime = kAttackSeconds;
        FrightenVictim();
        if (KillEffectMaster::me) KillEffectMaster::me->Bitten();
        return false;
    }
    if (allAction.empty()) return true;
    const Action& a = allAction[static_cast<size_t>(currentIndex)];
    switch (a.clip) {
        case MotionClips::Idle:
            Trigger(std::to_string(a.IdleIndex));
            currentTime = a.duration;
            break;
        case MotionClips::Walk:
            if (!hasBomb) {
                Trigger("Walk");
            } else if (addQuick) {
                Trigger("QuickWalk1");
                addQuick = false;
            } else {
                Trigger("Walk1");
            }
            currentSpeed = a.speed;
            isWalking = true;
            currentDistance = a.distance;
            SetAnimatorSpeed(a.speed);
            break;
        case MotionClips::Turn:
        case MotionClips::Left:
        case MotionClips::Right: {
            const TurnClip& turn = TurnOf(a.clip);
            Trigger(hasBomb ? turn.bombTrigger : turn.trigger);
            currentAngle = turn.angle;
            // The animation plays at one speed per 180 degrees a second, backwards to the left.
            currentSpeed = turn.angle < 0 ? -a.turnSpeed : a.turnSpeed;
            SetAnimatorSpeed(currentSpeed / 180);
            break;
        }
    }
    currentIndex = (currentIndex + 1) % static_cast<int32_t>(allAction.size());
    iteration = true;
    return true;
}

// The last step is cut to what is left, in either direction. With -2 degrees left and a step of
// -3.6 it turns by -2 and ends at 0; subtracting the full step would leave 1.6, which further
// negative steps would only increase.
void EnemyMovment::Turn(float dt) {
    float d = dt * currentSpeed;
    if ((currentAngle > 0 && d > currentAngle) || (currentAngle < 0 && d < currentAngle)) {
        d = currentAngle;
        currentAngle = 0;
    } else {
        currentAngle -= d;
    }
    transform().Rotate(core::kUp, d, core::Space::Self);
}

// Moves only when the probe is clear or checkCollider lets the character through. While blocked,
// currentDistance is untouched, so the walk resumes with the same length left. The final step is
// cut: with 0.03 left and a step of 0.05 it moves 0.03.
void EnemyMovment::Walk(float dt) {
    core::Collider* first = Probe();
    if (!first || checkCollider(*first)) {
        hasStep = true;
        float d = dt * currentSpeed;
        if (d > currentDistance) {
            d = currentDistance;
            currentDistance = 0;
        } else {
            currentDistance -= d;
        }
        core::Vector3 ahead = transform().forward();
        ahead.y = 0;
        transform().SetPosition(transform().position() + ahead * d);
    }
    UpdateWalkState();
}

core::Collider* EnemyMovment::Probe() {
    if (!forward) return nullptr;
    // The character's own colliders never block it: they are left out of the
    // result, as if switched off for the query.
    core::Physics::OverlapSphereNonAlloc(forward->position(), _radius, found_,
                                         static_cast<uint32_t>(layerMask),
                                         core::QueryTriggerInteraction::Ignore);
    for (core::Collider* c : found_) {
        const bool own =
            std::any_of(allColliders.begin(), allColliders.end(),
                        [c](const core::Ref<core::Collider>& mine) { return mine.Get() == c; });
        if (!own) return c;
    }
    return nullptr;
}

bool EnemyMovment::checkCollider(core::Collider& c) const {
    const auto* proxy = c.GetComponent<Proxy>();
    return isZombie && proxy && proxy->body && proxy->body->IsSivilian;
}

// Reacts to changes only: the first blocked frame fires the idle trigger, the first free one
// restores the walk trigger and speed. hasStep is cleared here so that Walk has to set it anew
// each frame.
void EnemyMovment::UpdateWalkState() {
    if (hasStep) {
        if (!isWalking) {
            isWalking = true;
            Trigger(walkTrigger);
            SetAnimatorSpeed(currentSpeed);
        }
        hasStep = false;
    } else if (isWalking) {
        isWalking = false;
        Trigger(idleTrigger);
        SetAnimatorSpeed(1);
    }
}

void EnemyMovment::LateUpdate() {
    Ground();
}

void EnemyMovment::FixedUpdate() {
    Ground();
}

// Shifts the hip by the gap between the lower foot and the master's height. With the master at 0,
// the lower foot at 0.1 and the hip at 0.9, the hip goes to 0.8. Its local x and z are set to 0 as
// well.
void EnemyMovment::Ground() {
    if (!hip || !feet1 || !feet2 || !master) return;
    const float lowestFoot = std::min(feet1->position().y, feet2->position().y);
    const float h = master->position().y - lowestFoot + hip->localPosition().y;
    hip->SetLocalPosition({0, h, 0});
}

void EnemyMovment::OnDestroy() {
    // An object destroyed before its Start never raised the count, so it must not lower it.
    if (counted_) ZombieSound::zombieCount -= 1;
}

// The bite is a moment of its own: the nearest civilian stops and recoils.
void EnemyMovment::FrightenVictim() {
    EnemyMovment* victim = nullptr;
    float nearest = 0;
    for (EnemyMovment* other : core::GameObject::FindObjectsOfType<EnemyMovment>()) {
        const EnemyBody* body = other->GetComponent<EnemyBody>();
        if (other == this || !body || !body->IsSivilian) continue;
        const float d = glm::length(other->transform().position() - transform().position());
        if (!victim || d < nearest) {
            victim = other;
            nearest = d;
        }
    }
    if (!victim) return;
    // Disabling stops its script mid-step. The animator speed is reset because a walk or a left
    // turn may have left another value there, even a negative one.
    victim->SetEnabled(false);
    victim->SetAnimatorSpeed(1);
    victim->Trigger("Fright");
}

void EnemyMovment::Trigger(const std::string& name) {
    if (anim) anim->SetTrigger(name);
}

void EnemyMovment::SetAnimatorSpeed(float speed) {
    if (anim) anim->speed = speed;
}

namespace core {

void FieldCodec<EnemyMovment::MotionClips>::Read(EnemyMovment::MotionClips& out, const Json& value,
                                                 LoadContext& ctx) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        const auto it = std::find(kClipNames.begin(), kClipNames.end(), name);
        if (it == kClipNames.end()) {
            ctx.Error("unknown clip '" + name + "' (Idle, Walk, Turn, Left or Right)");
            return;
        }
        out = static_cast<EnemyMovment::MotionClips>(it - kClipNames.begin());
        return;
    }
    double number;
    if (!detail::ReadNumber(value, ctx, number)) return;
    // A fraction such as 2.5 is refused rather than rounded. On an error, out keeps its value.
    if (number < 0 || number >= static_cast<double>(kClipNames.size()) ||
        number != std::floor(number)) {
        ctx.Error("clip number out of range (0 to 4)");
        return;
    }
    out = static_cast<EnemyMovment::MotionClips>(static_cast<int>(number));
}

Json FieldCodec<EnemyMovment::MotionClips>::Write(const EnemyMovment::MotionClips& clip) {
    // A negative clip becomes a huge index here, fails the range test and is written as a plain
    // number.
    const auto index = static_cast<size_t>(clip);
    if (index < kClipNames.size()) return kClipNames[index];
    return static_cast<int32_t>(clip);
}

}  // namespace core

ARCHERY_CLASS(EnemyMovment);
