#include "shooting/StuckArrows.h"

#include "audio/Audio.h"
#include "platform/ui/Accessibility.h"
#include "shooting/Arrow.h"
#include "targets/Targets.h"

ARCHERY_CLASS(StuckArrows);

namespace {

constexpr float kSurfaceRay = 100;    // as far as the shot's own ray
constexpr float kSettleReach = 0.6f;  // looked for on both sides of the hit point
constexpr float kEarthVolume = 0.5f;

uint32_t SurfaceMask() {
    return core::Layers::GetMask({"Default", "Ground"});
}

// What a landed arrow may stick in: scenery, the ground, props, ragdolls and debris.
uint32_t StickMask() {
    return core::Layers::GetMask({"Default", "Ground", "Ragdoll", "Debris"});
}

}  // namespace

void StuckArrows::Reflect(core::ClassBuilder<StuckArrows>& c) {
    c.Field("arrows", &StuckArrows::arrows)
        .Field("flight", &StuckArrows::flight)
        .Field("puff", &StuckArrows::puff)
        .Field("standOff", &StuckArrows::standOff);
}

void StuckArrows::Awake() {
    me = this;
    slots_.assign(arrows.size(), Slot{});
    for (size_t i = 0; i < arrows.size(); ++i)
        if (arrows[i]) slots_[i].shownScale = arrows[i]->localScale();
    Clear();
}

void StuckArrows::OnDestroy() {
    if (me.Get() == this) me = nullptr;
}

void StuckArrows::Clear() {
    for (size_t i = 0; i < slots_.size(); ++i) Hide(i);
    next_ = 0;
    pending_ = Pending::None;
}

// A hidden arrow stays active at no size: switching an object with children
// on and off costs an allocation each time.
void StuckArrows::Hide(size_t i) {
    Slot& slot = slots_[i];
    slot.anchor = nullptr;
    slot.shown = false;
    if (core::Transform* arrow = arrows[i].Get()) {
        arrow->SetLocalScale(core::Vector3(0));
        arrow->SetPosition(transform().position());
    }
}

bool StuckArrows::IsShown(size_t i) const {
    return i < slots_.size() && slots_[i].shown;
}

int StuckArrows::shownCount() const {
    int shown = 0;
    for (const Slot& slot : slots_) shown += slot.shown ? 1 : 0;
    return shown;
}

void StuckArrows::Fired(const render::CameraRay& ray) {
    core::RaycastHit surface;
    if (core::Physics::Raycast(ray.origin, ray.direction, surface, kSurfaceRay, SurfaceMask(),
                               core::QueryTriggerInteraction::Ignore)) {
        pending_ = Pending::Surface;
        pendingHit_ = surface;
        pendingDirection_ = FlightDirection(surface.point, ray.direction);
    } else {
        pending_ = Pending::Miss;
    }
}

void StuckArrows::Land(const core::RaycastHit& hit) {
    const core::Vector3 direction = FlightDirection(hit.point, {0, 0, -1});
    // What was struck may have given way to something else at the same place
    // (a ragdoll for a body), or gone (a popped balloon, broken glass).
    core::RaycastHit settled;
    core::Transform* anchor = nullptr;
    core::Vector3 point = hit.point;
    if (core::Physics::Raycast(hit.point - direction * kSettleReach, direction, settled,
                               2 * kSettleReach, StickMask(),
                               core::QueryTriggerInteraction::Ignore) &&
        settled.collider) {
        anchor = &settled.collider->transform();
        point = settled.point;
    } else if (hit.collider && hit.collider->gameObject().activeInHierarchy() &&
               hit.collider->enabled()) {
        anchor = &hit.collider->transform();
    }
    if (puff && !ui::Accessibility::ReducedMotion()) {
        puff->transform().SetPosition(point - direction * 0.05f);
        puff->Play();
    }
    if (anchor) Stick(point, direction, anchor);
}

core::Vector3 StuckArrows::FlightDirection(const core::Vector3& to,
                                           const core::Vector3& fallback) const {
    const core::Vector3 from = flight ? flight->prev : to - fallback;
    const core::Vector3 d = to - from;
    return glm::length(d) > 1e-4f ? glm::normalize(d) : fallback;
}

bool StuckArrows::FlightOver() const {
    const Arrow* arrow = flight.Get();
    return !arrow || !arrow->gameObject().activeSelf() || arrow->timer <= 0;
}

void StuckArrows::Stick(const core::Vector3& point, const core::Vector3& direction,
                        core::Transform* anchor) {
    if (arrows.empty()) return;
    const size_t i = next_;
    next_ = (next_ + 1) % arrows.size();
    core::Transform* arrow = arrows[i].Get();
    if (!arrow) return;
    arrow->SetPositionAndRotation(point - direction * standOff, core::LookRotation(direction));
    Slot& slot = slots_[i];
    arrow->SetLocalScale(slot.shownScale);
    slot.shown = true;
    slot.anchor = anchor;
    if (anchor) {
        slot.localPosition = anchor->InverseTransformPoint(arrow->position());
        slot.localRotation = glm::inverse(anchor->rotation()) * arrow->rotation();
        // Props and bodies make their own sound on a hit; scenery and the ground do not.
        if (!anchor->gameObject().GetComponentInParent<DynamicObject>())
            PlaySurfaceSound(anchor->gameObject());
    }
}

void StuckArrows::PlaySurfaceSound(const core::GameObject& surface) {
    AudioManager* sounds = AudioManager::me.Get();
    if (!sounds) return;
    if (surface.layer() == core::Layers::NameToLayer("Ground"))
        sounds->BodyImpect(kEarthVolume);  // a dull thud into earth
    else
        sounds->Rock();
}

// The flying arrow passes a wall or the ground it does not stop at (the
// flight keeps its full length); the stuck one shows where it went in.
void StuckArrows::Update() {
    if (pending_ == Pending::None) return;
    if (pending_ == Pending::Surface) {
        const Arrow* arrow = flight.Get();
        const float reach = glm::dot(pendingHit_.point - (arrow ? arrow->prev : pendingHit_.point),
                                     pendingDirection_);
        const float flown =
            arrow ? glm::dot(arrow->transform().position() - arrow->prev, pendingDirection_)
                  : reach;
        if (!FlightOver() && flown < reach) return;
        pending_ = Pending::None;
        Land(pendingHit_);
        return;
    }
    if (!FlightOver()) return;
    pending_ = Pending::None;
    if (KillEffectMaster::me) KillEffectMaster::me->Missed();
}

void StuckArrows::LateUpdate() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        core::Transform* arrow = arrows[i].Get();
        if (!slot.shown || !arrow) continue;
        core::Transform* anchor = slot.anchor.Get();
        if (!anchor || !anchor->gameObject().activeInHierarchy()) {
            // What it was stuck in is gone: so is the arrow.
            Hide(i);
            continue;
        }
        arrow->SetPositionAndRotation(anchor->TransformPoint(slot.localPosition),
                                      anchor->rotation() * slot.localRotation);
    }
}
