#pragma once
// Turns touches on the play overlay into shots. The first touch of a level
// raises the bow; then each press zooms into the scope, a drag turns the view
// within fixed limits, and lifting the finger fires. The shot is decided at
// release by one ray through the crosshair (this rectangle's pivot); the
// arrow only shows it and calls HitNow on arrival, which applies the hit and
// may pierce an enemy, glass or balloon into the next object on the line.
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "targets/Targets.h"

class Arrow;

class PlayerInteraction : public core::Component {
public:
    // Same as lifting the finger; a scene animation event may call it by name.
    void OnFinish();
    // The arrow has arrived: apply the current shot's hit.
    void HitNow();

    static void Reflect(core::ClassBuilder<PlayerInteraction>& c);

    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(const core::PointerEventData& data) override;
    void OnPointerUp(const core::PointerEventData& data) override;
    void OnPointerExit(const core::PointerEventData& data) override;

private:
    static constexpr float kPhaseTime = 0.25f;
    static constexpr float kRayLength = 100;
    static constexpr float kMissFlight = 40;
    static constexpr float kMinPitch = -20, kMaxPitch = 5;
    static constexpr float kMinYaw = 163, kMaxYaw = 197;

    void RaiseBow();
    void ZoomIn();
    void ZoomOut();
    void Aim();
    void Fire();
    bool MayPierce() const;
    static core::Vector3 PointerPosition();

    // ---- designer-set ----
    core::Ref<core::Transform> camera;  // the view rig aiming rotates
    float maxAngle = 45;                // degrees for a drag across the whole rectangle
    core::Ref<Arrow> myArrow;
    core::Ref<core::Transform> playerArrow;  // launch point: the arrow nocked on the bow

    // ---- run time ----
    uint32_t layerMask = 0;
    core::RaycastHit hit;
    core::Ref<DynamicObject> entity;  // the hittable object of the current shot
    render::CameraRay ray;
    core::Vector3 oldAngle{0, 0, 0};  // the rest view
    bool hasStarted = false;
    bool isDragging = false;
    float waiting = 0;
    float zoomTime = 0;
    float zoomOutTime = 0;
    bool _canZoom = false;
    core::Vector3 angle{0, 0, 0};  // the aimed view: x pitch, y yaw
    core::Vector3 oldPos{0, 0, 0};
    float screenWidth = 0;  // 1 / the rectangle's width in screen pixels
    bool hasShot = false;
    bool hasDone = false;
    core::Vector3 characterPosOld{0, 0, 0}, characterPosNew{0, 0, 0};
    core::Quaternion characterAngleNew{1, 0, 0, 0}, characterAngleOld{1, 0, 0, 0};
    core::Ref<core::Transform> character;
    core::Quaternion prevAim{1, 0, 0, 0};
    bool hasVelocity = false;
    bool aimTakenDown = false;  // the last shot's target is down: its aim no longer matters
};
