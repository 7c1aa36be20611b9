#include "shooting/BowHolder.h"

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
}
