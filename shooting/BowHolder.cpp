/*
 * Takes the shared look set into this hand when enabled, then in late frames finds the active look
 * and copies its string colour to the line renderer beside it.
 */
#include "shooting/BowHolder.h"

#include "platform/render/LineRenderer.h"

ARCHERY_CLASS(BowHolder);

void BowHolder::OnEnable() {
    if (!looks) {
        core::LogError(core::ObjectPath(&gameObject()), ": BowHolder has no bow looks to hold");
        return;
    }
    core::Transform& t = looks->transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(core::Identity());
    t.SetLocalScale({1, 1, 1});
    // Forgetting the look makes the next LateUpdate search again and recolour the string.
    shown_ = {};
}

void BowHolder::LateUpdate() {
    if (!looks || (shown_ && shown_->gameObject().activeSelf())) return;
    shown_ = {};
    for (core::Transform* child : looks->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        shown_ = child->gameObject().GetComponent<BowLook>();
        break;
    }
    auto* string = gameObject().GetComponent<render::LineRenderer>();
    if (shown_ && string) string->color = shown_->stringColor;
}
