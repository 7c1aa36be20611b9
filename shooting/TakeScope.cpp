#include "shooting/TakeScope.h"

ARCHERY_CLASS(TakeScope);

uint32_t TakeScope::NormalViewMask() {
    return core::Layers::GetMask({"Default", "Player", "Ground"});
}

uint32_t TakeScope::ScopeViewMask() {
    return core::Layers::GetMask({"Default", "Scope", "Ground"});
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
