/*
 * Supplies both slide points: own right 500 and parent left 0 start it 500 further left.
 */
#include "ui/FromLeft.h"

ARCHERY_CLASS(FromLeft);

void FromLeft::Init() {
    to = RestPoint();
    from = to - core::Vector2(OwnBox().right - ParentBox().left, 0);
    init = true;
}
