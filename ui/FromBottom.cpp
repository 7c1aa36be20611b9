/*
 * Supplies both slide points: own top 300 and parent bottom 0 start it 300 lower.
 */
#include "ui/FromBottom.h"

ARCHERY_CLASS(FromBottom);

void FromBottom::Init() {
    to = RestPoint();
    from = to - core::Vector2(0, OwnBox().top - ParentBox().bottom);
    init = true;
}
