/*
 * Supplies both slide points: parent top 600 and own bottom 200 start it 400 higher.
 */
#include "ui/FromTop.h"

ARCHERY_CLASS(FromTop);

void FromTop::Init() {
    to = RestPoint();
    from = to + core::Vector2(0, ParentBox().top - OwnBox().bottom);
    init = true;
}
