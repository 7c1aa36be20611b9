#include "shooting/Arrow.h"

#include "gameplay/Gameplay.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Accessibility.h"
#include "shooting/PlayerInteraction.h"

ARCHERY_CLASS(Arrow);

namespace {

// A hit this near the target point is the target itself.
constexpr float kTargetReach = 0.6f;

bool SeesTarget(const core::Vector3& from, const core::Vector3& target) {
    const core::Vector3 line = target - from;
    const float length = glm::length(line);
    if (length < kTargetReach) return true;
    core::RaycastHit hit;
    return !core::Physics::Raycast(from, line / length, hit, length - kTargetReach,
                                   core::Layers::GetMask({"Default", "Ground"}),
                                   core::QueryTriggerInteraction::Ignore);
}

}  // namespace

void Arrow::Reflect(core::ClassBuilder<Arrow>& c) {
    c.Field("timer", &Arrow::timer)
        .Field("prev", &Arrow::prev)
        .Field("target", &Arrow::target)
        .Field("PlayerInteraction", &Arrow::PlayerInteraction)
        .Field("mutiplier", &Arrow::mutiplier)
        .Field("hideTimer", &Arrow::hideTimer)
        .Field("myCam", &Arrow::myCam)
        .Field("camTransform", &Arrow::camTransform)
        .Field("followTransform", &Arrow::followTransform)
        .Field("myView", &Arrow::myView)
        .Field("defaultView", &Arrow::defaultView)
        .Field("myVolume", &Arrow::myVolume)
        .Field("effeft", &Arrow::effeft)
        .Field("hideTimerSpan", &Arrow::hideTimerSpan)
        .Method("HideMe", &Arrow::HideMe);
}

void Arrow::Create(const core::Vector3& pos, const core::Vector3& targetPoint, bool isEnemy,
                   bool fastSpeed) {
    transform().SetLocalScale(core::Vector3(kFullScale));
    hideTimerSpan = 0;
    if (fastSpeed) {
        timer = 0.2f;
        mutiplier = 5;
        hideTimer = 0.5f;
    } else {
        if (core::Transform* anchor = myCam.Get()) {
            anchor->SetParent(&transform());
            if (camTransform)
                anchor->SetPositionAndRotation(camTransform->position(), camTransform->rotation());
        }
        if (isEnemy) {
            timer = 1;
            mutiplier = 1;
            hideTimer = 0.5f;
            if (followTransform) followTransform->myCam = myView;
            SetArrowLook(true);
            if (effeft) effeft->SetActive(true);
            ShowDefaultViewChild(false);
        } else {
            timer = 0.5f;
            mutiplier = 2;
            hideTimer = 0;
        }
    }
    transform().SetPosition(pos);
    transform().LookAt(targetPoint);
    gameObject().SetActive(true);
    prev = pos;
    target = targetPoint;
    if (isEnemy && !fastSpeed) PlaceArrowCamera();
}

// The arrow camera ends its ride beside the target, where it holds through
// the slow motion: of the designer's pose, its mirror on the other side, one
// below and one straight behind, the first from which nothing (a wall, a
// pane, a pillar) stands between the camera and the target.
void Arrow::PlaceArrowCamera() {
    core::Transform* anchor = myCam.Get();
    if (!anchor || !camTransform || anchor->parent() != &transform()) return;
    const core::Vector3 p = camTransform->localPosition();
    const core::Vector3 e = camTransform->localEulerAngles();
    const struct {
        core::Vector3 position, euler;
    } poses[] = {
        {p, e},
        {{-p.x, p.y, p.z}, {e.x, -e.y, -e.z}},
        {{p.x, -p.y, p.z}, {-e.x, e.y, e.z}},
        {{0, 0, p.z}, {0, 0, 0}},
    };
    for (const auto& pose : poses) {
        const core::Vector3 end = target + transform().rotation() * (pose.position * kFullScale);
        if (!SeesTarget(end, target)) continue;
        anchor->SetLocalPosition(pose.position);
        anchor->SetLocalRotation(core::EulerToQuat(pose.euler));
        return;
    }
    // Nowhere clear: straight behind the arrow, close enough to be in front of what is in the way.
    anchor->SetLocalPosition({0, 0, p.z * 0.25f});
    anchor->SetLocalRotation(core::Identity());
}

void Arrow::Update() {
    if (GamePlayManager::isPaused) return;
    if (hideTimerSpan > 0) {
        hideTimerSpan -= core::Time::deltaTime;
        if (hideTimerSpan <= 0) {
            hideTimerSpan = 0;
            HideMe();
        }
    }
    if (timer <= 0) return;
    timer -= core::Time::unscaledDeltaTime;
    if (timer > 0) {
        transform().SetPosition(core::Lerp(target, prev, timer * mutiplier));
    } else {
        Arrive();
    }
}

void Arrow::Arrive() {
    transform().SetPosition(target);
    timer = 0;
    // The arrow camera stays where the flight ended, looking at the target.
    if (myCam && myCam->parent() == &transform()) myCam->SetParent(nullptr);
    SetArrowLook(false);
    if (effeft) effeft->SetActive(false);
    // Hidden but still active, so the slow-motion countdown runs on.
    transform().SetLocalScale(core::Vector3(0));
    // A pierce calls Create again from here; its settings decide what follows.
    if (PlayerInteraction) PlayerInteraction->HitNow();
    if (hideTimer != 0) {
        core::Time::timeScale = kSlowMotionScale;
        // With reduced motion the slow motion is over sooner.
        hideTimerSpan =
            ui::Accessibility::ReducedMotion() ? hideTimer * kReducedSlowMotionShare : hideTimer;
    } else {
        HideMe();
    }
}

void Arrow::HideMe() {
    core::Time::timeScale = 1;
    gameObject().SetActive(false);
    if (followTransform) followTransform->myCam = defaultView;
    ShowDefaultViewChild(true);
    SetArrowLook(false);
    if (effeft) effeft->SetActive(false);
}

void Arrow::SetArrowLook(bool on) {
    render::PostProcessVolume* volume = myVolume.Get();
    if (volume && static_cast<int>(volume->profile.size()) > kArrowLookEffect)
        volume->profile[kArrowLookEffect].active = on;
}

void Arrow::ShowDefaultViewChild(bool show) {
    CameraFieldOfView* view = defaultView.Get();
    if (view && view->transform().childCount() > 0)
        view->transform().GetChild(0)->gameObject().SetActive(show);
}
