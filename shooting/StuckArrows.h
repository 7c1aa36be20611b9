#pragma once
// Every shot ends somewhere the player can see. An arrow that strikes a wall,
// the ground, a prop or a body stays stuck there for the rest of the level,
// riding along with what it struck, with a small puff and a sound of the
// surface; a shot that strikes nothing shows the "missed" cue as its flight
// ends. The stuck arrows are a fixed pool (the oldest is taken again when
// all are in use), so a shot allocates nothing; a new scene starts with
// none shown.
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

class Arrow;

class StuckArrows : public core::Component {
public:
    static inline core::Ref<StuckArrows> me;

    // At release, for a shot that struck no hittable object: where the
    // flying arrow will visibly stop (a wall or the ground), if anywhere.
    void Fired(const render::CameraRay& ray);
    // The arrow has arrived and its hit was applied: it sticks at the hit
    // point, in what now stands there (a ragdoll in place of a body).
    void Land(const core::RaycastHit& hit);
    // Hides every stuck arrow.
    void Clear();
    // How many stuck arrows show, and whether the pool's arrow i does.
    int shownCount() const;
    bool IsShown(size_t i) const;

    // ---- designer-set ----
    std::vector<core::Ref<core::Transform>> arrows;  // the pool, at their shown size
    core::Ref<::Arrow> flight;                       // the flying arrow
    core::Ref<render::ParticleSystem> puff;          // moved to each impact
    float standOff = 0.3f;  // from a stuck arrow's middle back to where it enters the surface

    static void Reflect(core::ClassBuilder<StuckArrows>& c);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Slot {
        core::Ref<core::Transform> anchor;  // what it is stuck in
        bool shown = false;
        core::Vector3 shownScale{1, 1, 1};
        core::Vector3 localPosition{0, 0, 0};
        core::Quaternion localRotation{1, 0, 0, 0};
    };
    enum class Pending { None, Surface, Miss };

    core::Vector3 FlightDirection(const core::Vector3& to, const core::Vector3& fallback) const;
    bool FlightOver() const;
    void Hide(size_t i);
    void Stick(const core::Vector3& point, const core::Vector3& direction, core::Transform* anchor);
    static void PlaySurfaceSound(const core::GameObject& surface);

    std::vector<Slot> slots_;
    size_t next_ = 0;
    Pending pending_ = Pending::None;
    core::RaycastHit pendingHit_;
    core::Vector3 pendingDirection_{0, 0, -1};
};
