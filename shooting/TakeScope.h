#pragma once
// The scope camera: runs its zoom animation and switches the layers the
// camera draws, so the player's own character and bow vanish inside the
// scope. The zoom-in clip calls ChangeMask by name once the view is inside.
#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"

class TakeScope : public core::Component {
public:
    static inline core::Ref<TakeScope> me;

    core::Ref<anim::Animator> camAnim;  // triggers "Zoom" and "ZoomOut"
    core::Ref<render::Camera> cam;      // the camera whose culling mask is switched

    void Zoom();
    // Called by name, as a delayed call after each release.
    void ZoomOut();

    static uint32_t NormalViewMask();
    static uint32_t ScopeViewMask();

    static void Reflect(core::ClassBuilder<TakeScope>& c) {
        c.Field("camAnim", &TakeScope::camAnim)
            .Field("cam", &TakeScope::cam)
            .Method("Zoom", &TakeScope::Zoom)
            .Method("ZoomOut", &TakeScope::ZoomOut)
            .Method("ChangeMask", &TakeScope::ChangeMask);
    }

    void Start() override;

private:
    // Only the zoom-in clip's event calls it.
    void ChangeMask();
};
