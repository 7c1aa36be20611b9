#include "platform/render/FaceCamera.h"

#include <cmath>

#include "platform/render/Camera.h"

namespace render {
ARCHERY_CLASS(FaceCamera);

void FaceCamera::LateUpdate() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const core::Vector3 toCamera = camera->transform().position() - transform().position();
    if (toCamera.x * toCamera.x + toCamera.z * toCamera.z < 1e-8f)
        return;  // straight above or below
    // Yaw 0 looks along +z; positive yaw turns towards +x.
    const float yaw = glm::degrees(std::atan2(toCamera.x, toCamera.z));
    transform().SetEulerAngles({0, yaw, 0});
}

}  // namespace render
