/*
 * Finds the line renderer once in Start, then copies the anchors' world positions into it each
 * late frame.
 */
#include "shooting/BowString.h"

ARCHERY_CLASS(BowString);

void BowString::Start() {
    lr = GetComponent<render::LineRenderer>();
    if (!lr) {
        core::LogError("BowString on '", core::ObjectPath(&gameObject()),
                       "': no LineRenderer on the same object");
    } else if (lr->positionCount() != kPoints) {
        core::LogError("BowString on '", core::ObjectPath(&gameObject()),
                       "': the LineRenderer needs ", kPoints, " positions, it has ",
                       lr->positionCount());
    }
}

void BowString::LateUpdate() {
    render::LineRenderer* line = lr.Get();
    if (!line) return;
    // A missing anchor leaves its point where it was; with two anchors, only points 0 and 1 move.
    for (int index = 0; index < kPoints && index < static_cast<int>(anchers.size()); ++index)
        if (core::Transform* anchor = anchers[static_cast<size_t>(index)].Get())
            line->SetPosition(index, anchor->position());
}
