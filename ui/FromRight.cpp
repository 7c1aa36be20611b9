/*
 * Supplies both slide points: parent right 800 and own left 300 start it 500 further right.
 */
#include "ui/FromRight.h"

ARCHERY_CLASS(FromRight);

void FromRight::Init() {
    to = RestPoint();
    from = to + core::Vector2(ParentBox().right - OwnBox().left, 0);
    init = true;
}
