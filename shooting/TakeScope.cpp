#include "shooting/TakeScope.h"

ARCHERY_CLASS(TakeScope);

// Fallen bodies and debris sit on layers of their own so that shots and
// blasts pass them; both views still draw them.
uint32_t TakeScope::NormalViewMask() {
    return core::Layers::GetMask({"Default", "Player", "Ground", "Ragdoll", "Debris"});
}

uint32_t TakeScope::ScopeViewMask() {
    return core::Layers::GetMask({"Default", "Scope", "Ground", "Ragdoll", "Debris"});
}

void TakeScope::Start() {
    me = this;
}

void TakeScope::Zoom() {
    if (camAnim) camAnim->SetTrigger("Zoom");
}

void TakeScope::ZoomOut() {
    if (camAnim) camAnim->SetTrigger("ZoomOut");
    if (cam) cam->SetCullingMask(NormalViewMask());
}

void TakeScope::ChangeMask() {
    if (cam) cam->SetCullingMask(ScopeViewMask());
}
