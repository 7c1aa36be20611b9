#pragma once
// The render camera rig: it never switches cameras, it copies the pose and
// field of view of whichever anchor it follows (the normal view or the
// arrow camera) every late frame.
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "shooting/CameraFieldOfView.h"

class FollowTransform : public core::Component {
public:
    core::Ref<CameraFieldOfView> myCam;  // the anchor followed now
    core::Ref<render::Camera> cam;       // the camera whose field of view is driven

    static void Reflect(core::ClassBuilder<FollowTransform>& c) {
        c.Field("myCam", &FollowTransform::myCam).Field("cam", &FollowTransform::cam);
    }

    void LateUpdate() override;
};
