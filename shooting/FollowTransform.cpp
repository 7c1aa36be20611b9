/*
 * Copies the followed anchor's world pose and field of view; without an anchor, nothing changes.
 */
#include "shooting/FollowTransform.h"

ARCHERY_CLASS(FollowTransform);

void FollowTransform::LateUpdate() {
    CameraFieldOfView* anchor = myCam.Get();
    if (!anchor) return;
    const core::Transform& pose = anchor->transform();
    transform().SetPositionAndRotation(pose.position(), pose.rotation());
    if (cam) cam->fieldOfView = anchor->value;
}
