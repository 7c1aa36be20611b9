/*
 * Turns pointer presses into shots. The first press raises the bow; each accepted press after that
 * zooms in, lets the drag steer the view, and on release fires and zooms out. The pointer handlers
 * only set flags and timers, and LateUpdate advances the stages from them. Fire keeps its result
 * in ray, hit and entity, and the arrow calls HitNow on arrival to apply it, possibly sending the
 * arrow on to a second object.
 */
#include "shooting/PlayerInteraction.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "audio/Audio.h"
#include "gameplay/Gameplay.h"
#include "platform/ui/RectTransform.h"
#include "shooting/Arrow.h"
#include "shooting/StuckArrows.h"
#include "shooting/TakeAim.h"
#include "shooting/TakeScope.h"

ARCHERY_CLASS(PlayerInteraction);

namespace {

// The push of every arrow hit: along world -z, the direction the view faces.
const core::Vector3 kArrowPush{0, 0, -4000};

// Pitch read back from a rotation comes in [0, 360); the limits are about 0.
core::Vector3 SignedPitch(core::Vector3 euler) {
    // 350 becomes -10, so a blend to or from level takes the short way and the clamp in Aim sees a
    // small upward pitch.
    if (euler.x > 180) euler.x -= 360;
    return euler;
}

bool HasAnyTag(const core::GameObject& object, std::initializer_list<std::string_view> tags) {
    for (std::string_view tag : tags)
        if (object.CompareTag(tag)) return true;
    return false;
}

}  // namespace

void PlayerInteraction::Reflect(core::ClassBuilder<PlayerInteraction>& c) {
    c.Field("camera", &PlayerInteraction::camera)
        .Field("maxAngle", &PlayerInteraction::maxAngle)
        .Field("myArrow", &PlayerInteraction::myArrow)
        .Field("playerArrow", &PlayerInteraction::playerArrow)
        .Method("OnFinish", &PlayerInteraction::OnFinish)
        .Method("HitNow", &PlayerInteraction::HitNow);
}

void PlayerInteraction::Start() {
    // The rectangle's width in screen pixels, whatever the canvas scaling.
    core::Vector3 corners[4];
    ui::RectTransform::Of(gameObject()).GetWorldCorners(corners);
    const float width = corners[2].x - corners[0].x;
    if (width > 0) {
        // Holds the reciprocal of the width, so Aim can multiply by it to turn pixels into a share
        // of the rectangle.
        screenWidth = 1 / width;
    } else {
        core::LogError("PlayerInteraction on '", core::ObjectPath(&gameObject()),
                       "': its rectangle has no width");
    }
    layerMask = core::Layers::GetMask({"Default"});
}

core::Vector3 PlayerInteraction::PointerPosition() {
    const core::Vector2 p = core::Input::mousePosition();
    return {p.x, p.y, 0};
}

// ---- pointer ----

void PlayerInteraction::OnPointerDown(const core::PointerEventData&) {
    GamePlayManager* manager = GamePlayManager::me.Get();
    if (manager && manager->isGameOver) return;
    if (!hasStarted) {
        hasStarted = true;
        // RaiseBow blends from this rotation to the identity.
        if (camera) prevAim = camera->localRotation();
        if (AudioManager::me) AudioManager::me->Stand();
        if (TakeAim::me) TakeAim::me->Take();
        waiting = kPhaseTime;
        return;
    }
    // _canZoom comes back only when RaiseBow or ZoomOut has finished, so a press in the middle of
    // a stage is ignored.
    if (!_canZoom || GamePlayManager::arrowCount <= 0) return;
    _canZoom = false;
    hasShot = true;
    // The last shot took its target down: this zoom comes up at the rest view
    // instead of swinging back to where that target was.
    if (aimTakenDown) {
        aimTakenDown = false;
        angle = oldAngle;
        characterAngleNew = characterAngleOld;
        characterPosNew = characterPosOld;
    }
    zoomTime = kPhaseTime;
    if (KillEffectMaster::me) KillEffectMaster::me->ClearForAim();
    if (TakeScope::me) TakeScope::me->Zoom();
    if (AudioManager::me) AudioManager::me->Scope();
}

void PlayerInteraction::OnPointerUp(const core::PointerEventData&) {
    OnFinish();
}

void PlayerInteraction::OnPointerExit(const core::PointerEventData&) {
    OnFinish();
}

// Release and exit can both arrive for one press; clearing hasShot lets only the first count.
// hasDone then waits for Aim, so a quick tap released during the zoom-in still fires once the zoom
// is complete. The release of the first press does nothing, as that press never sets hasShot.
void PlayerInteraction::OnFinish() {
    if (!hasShot) return;
    hasShot = false;
    hasDone = true;
}

// ---- the four stages, each 0.25 s of scaled time ----

void PlayerInteraction::LateUpdate() {
    if (waiting > 0) RaiseBow();
    if (zoomTime > 0) ZoomIn();
    if (zoomOutTime > 0) ZoomOut();
    if (isDragging) Aim();
}

void PlayerInteraction::RaiseBow() {
    waiting -= core::Time::deltaTime;
    if (waiting > 0) {
        if (camera)
            camera->SetLocalRotation(core::Slerp(core::Identity(), prevAim, waiting / kPhaseTime));
        return;
    }
    GamePlayManager::started = true;
    _canZoom = true;
    waiting = 0;
    if (camera) camera->SetLocalRotation(core::Identity());
    character = TakeAim::me ? &TakeAim::me->transform() : nullptr;
    if (character) {
        // Old is the rest pose and New the aiming pose. They start equal, so the character holds
        // still in the first zoom-in.
        characterAngleOld = characterAngleNew = character->rotation();
        characterPosOld = characterPosNew = character->position();
    }
    if (camera) oldAngle = angle = SignedPitch(camera->eulerAngles());
}

void PlayerInteraction::ZoomIn() {
    zoomTime -= core::Time::deltaTime;
    if (zoomTime > 0) {
        // t falls from 1 to 0, so the blend starts at the rest view and ends at the aim: with 0.1
        // s of 0.25 left, t is 0.4 and the view is 60% of the way to the aim.
        const float t = zoomTime / kPhaseTime;
        if (camera) camera->SetEulerAngles(core::Lerp(angle, oldAngle, t));
        if (character) {
            character->SetRotation(core::Slerp(characterAngleNew, characterAngleOld, t));
            character->SetPosition(core::Lerp(characterPosNew, characterPosOld, t));
        }
        return;
    }
    isDragging = true;
    // The camera must reach its final angle before the character is attached, or the last turn
    // would carry the character out of its aiming pose.
    if (camera) camera->SetEulerAngles(angle);
    // From now on the character moves with the view.
    if (character) {
        character->SetParent(camera.Get());
        character->SetRotation(characterAngleNew);
        character->SetPosition(characterPosNew);
    }
    zoomTime = 0;
    // Starts the drag from here; otherwise pointer movement made during the zoom would jerk the
    // aim.
    oldPos = PointerPosition();
}

// The reverse of ZoomIn, with the same falling t but the ends swapped. The aiming pose is left
// stored for the next zoom-in. While Fire has set the time scale to 0, this countdown stands
// still.
void PlayerInteraction::ZoomOut() {
    zoomOutTime -= core::Time::deltaTime;
    if (zoomOutTime > 0) {
        const float t = zoomOutTime / kPhaseTime;
        if (camera) camera->SetEulerAngles(core::Lerp(oldAngle, angle, t));
        if (character) {
            character->SetRotation(core::Slerp(characterAngleOld, characterAngleNew, t));
            character->SetPosition(core::Lerp(characterPosOld, characterPosNew, t));
        }
        return;
    }
    zoomOutTime = 0;
    _canZoom = true;
    if (camera) camera->SetEulerAngles(oldAngle);
    if (character) {
        character->SetRotation(characterAngleOld);
        character->SetPosition(characterPosOld);
    }
}

// Adds this frame's pointer movement to the aim. With a rectangle 1000 pixels wide, maxAngle 60
// and a factor of 1, dragging 50 pixels right turns the view 3 degrees.
void PlayerInteraction::Aim() {
    const core::Vector3 pointer = PointerPosition();
    // The player's sensitivity setting scales the rule (1 unless changed).
    const core::Vector3 d = (pointer - oldPos) * screenWidth * maxAngle * AimSensitivity::Factor();
    oldPos = pointer;
    // Dragging up raises the aim, dragging right turns right.
    angle.x = std::clamp(angle.x - d.y, kMinPitch, kMaxPitch);
    angle.y = std::clamp(angle.y + d.x, kMinYaw, kMaxYaw);
    if (camera) camera->SetEulerAngles(angle);
    // Checked after the drag is applied, so the last movement still counts for the shot.
    if (!hasDone) return;
    // The aiming pose is where the next zoom-in swings back to.
    if (character) {
        characterAngleNew = character->rotation();
        characterPosNew = character->position();
        character->SetParent(nullptr);
    }
    hasDone = false;
    Fire();
    if (TakeScope::me) TakeScope::me->Invoke("ZoomOut", 0.1f);
    isDragging = false;
    zoomOutTime = kPhaseTime;
}

// ---- the shot ----

void PlayerInteraction::Fire() {
    aimTakenDown = false;
    if (GamePlayManager::me) GamePlayManager::me->UseArrow();
    if (AudioManager::me) AudioManager::me->Arrow();
    // Allows this shot one pierce; HitNow takes it away at the first arrival.
    hasVelocity = true;

    render::Camera* view = render::Camera::main();
    if (!view) {
        core::LogError("PlayerInteraction: no camera tagged MainCamera to aim with");
        return;
    }
    const core::Vector3 crosshair = transform().position();  // screen pixels under the canvas
    ray = view->ScreenPointToRay({crosshair.x, crosshair.y});
    // Trigger volumes are invisible: an arrow never stops at one.
    if (core::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, layerMask,
                               core::QueryTriggerInteraction::Ignore)) {
        entity =
            hit.transform ? hit.transform->gameObject().GetComponent<DynamicObject>() : nullptr;
        core::Time::timeScale = 0;  // whatever was hit, the world waits for the arrow
    }

    // The ray through the crosshair decides what is hit; the launch point only sets where the
    // flight is seen to start.
    const core::Vector3 launch = playerArrow ? playerArrow->position() : ray.origin;
    if (Arrow* arrow = myArrow.Get()) {
        if (entity) {
            const bool isEnemy = HasAnyTag(entity->gameObject(), {"Enemy", "Glass"});
            arrow->Create(launch, hit.point, isEnemy, false);
        } else {
            // Without a DynamicObject the arrow flies a fixed distance along the view, even when
            // the ray struck scenery.
            arrow->Create(launch, launch + kMissFlight * view->transform().forward(), false, false);
            if (StuckArrows::me) StuckArrows::me->Fired(ray);
        }
    }
    VibrationManager::Request(100);
}

// Reads entity without a check, so call it only when there is one, as HitNow does.
bool PlayerInteraction::MayPierce() const {
    const core::Collider* collider = hit.collider.Get();
    if (!hasVelocity || (collider && collider->gameObject().name == "Bomb")) return false;
    return HasAnyTag(entity->gameObject(), {"Enemy", "Glass", "Baloone"});
}

// Runs once per arrival, so twice for a shot that goes on to a second object. It applies the
// stored hit, then stores the second one for the next arrival.
void PlayerInteraction::HitNow() {
    DynamicObject* target = entity.Get();
    if (!target) {
        hasVelocity = false;
        return;
    }
    core::RaycastHit second;
    core::Ref<DynamicObject> secondObject;
    const core::RaycastHit first = hit;
    const bool pierces = MayPierce();
    if (pierces) {
        // With its colliders off, the target cannot stop the second ray, which repeats the first
        // from the same origin.
        for (core::Collider* collider :
             target->gameObject().GetComponentsInChildren<core::Collider>(true))
            collider->SetEnabled(false);
        if (core::Physics::Raycast(ray.origin, ray.direction, second, kRayLength, layerMask,
                                   core::QueryTriggerInteraction::Ignore)) {
            secondObject = second.transform
                               ? second.transform->gameObject().GetComponent<DynamicObject>()
                               : nullptr;
            core::Time::timeScale = 0;
            // This quick flight starts where the arrow is now and ends in another HitNow call.
            if (secondObject && myArrow)
                myArrow->Create(myArrow->transform().position(), second.point, false, true);
        }
    }
    // Prefers the transform of the collider that was struck, which may be a child of the target.
    core::Transform* hitTransform =
        hit.collider ? &hit.collider->transform() : &target->transform();
    target->ApplyHit(hit.point, hitTransform, DynamicObject::HitType::Bullet, kArrowPush);
    // Where the arrow ends up: a continued flight lands later; through glass
    // or a balloon it goes on into the scenery behind, else it stays in what it struck.
    if (StuckArrows* stuck = StuckArrows::me.Get(); stuck && !secondObject) {
        const bool throughIntoScenery =
            pierces && second.collider && !target->gameObject().CompareTag("Enemy");
        stuck->Land(throughIntoScenery ? second : first);
    }
    // Replaced only now, because the damage and the landing above need the first hit. When no
    // second object was found, entity becomes null and a further call returns early.
    hit = second;
    entity = secondObject;
    hasVelocity = false;
    // Left alone when the target is still active, so in a shot with two targets either one can set
    // it.
    if (!target->active()) aimTakenDown = true;
}
