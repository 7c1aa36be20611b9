#pragma once
// The one arrow of the scene: it shows every shot, flying in a straight line
// from the launch point to the hit point on unscaled time, so it keeps
// flying while the world is frozen. Shots at enemies and glass get the
// camera action (the render camera rides with the arrow, with its own look);
// on arrival the hit goes back to PlayerInteraction, and after camera-action
// and continued shots the world runs in slow motion for a moment.
#include "platform/core/Core.h"
#include "platform/render/PostProcessVolume.h"
#include "shooting/CameraFieldOfView.h"
#include "shooting/FollowTransform.h"

class PlayerInteraction;

class Arrow : public core::Component {
public:
    // Starts a flight. fastSpeed: the quick continuation of a pierce, which
    // leaves the cameras as they are.
    void Create(const core::Vector3& pos, const core::Vector3& target, bool isEnemy,
                bool fastSpeed = false);
    // Ends the shot: normal speed, normal view, arrow hidden.
    void HideMe();

    float timer = 0;  // flight time left, unscaled; 0: not flying
    core::Vector3 prev{0, 0, 0};
    core::Vector3 target{0, 0, 0};
    core::Ref<::PlayerInteraction> PlayerInteraction;  // told on arrival
    float mutiplier = 1;                               // flight speed factor
    float hideTimer = 0;                               // slow motion after arrival; 0: hide at once
    core::Ref<core::Transform> myCam;         // the arrow camera anchor, carried during a flight
    core::Ref<core::Transform> camTransform;  // where that anchor starts each flight
    core::Ref<FollowTransform> followTransform;
    core::Ref<CameraFieldOfView> myView;  // the arrow camera anchor
    // The normal view; its first child hides during a camera action.
    core::Ref<CameraFieldOfView> defaultView;
    core::Ref<render::PostProcessVolume> myVolume;  // effect 2 is the arrow camera's look
    core::Ref<core::GameObject> effeft;             // flight effect of the camera action
    float hideTimerSpan = 0;                        // slow-motion countdown, scaled; 0: not running

    static void Reflect(core::ClassBuilder<Arrow>& c);

    void Update() override;

private:
    static constexpr int kArrowLookEffect = 2;
    static constexpr float kFullScale = 3.685174f;
    static constexpr float kSlowMotionScale = 0.4f;
    static constexpr float kReducedSlowMotionShare = 0.4f;  // of hideTimer, with reduced motion

    void Arrive();
    void PlaceArrowCamera();
    void SetArrowLook(bool on);
    void ShowDefaultViewChild(bool show);
};
