#include "targets/SupportWatch.h"

#include "targets/DynamicObject.h"

ARCHERY_CLASS(SupportWatch);

void SupportWatch::FixedUpdate() {
    // A prop never freezes again once free: the watch ends with it.
    DynamicObject* watched = prop.Get();
    if (!watched || !watched->CheckSupports()) SetEnabled(false);
}
