#pragma once
// A swinging or turning part that turns between its own rotation and its
// target's, carrying the props on it.
#include "motion/PingPongMover.h"

class RotateFan : public PingPongMover {
public:
    static void Reflect(core::ClassBuilder<RotateFan>& c) { c.Base<PingPongMover>(); }

protected:
    void TakeEnds(const core::Transform& end) override;
    void Place(float t) override;

private:
    core::Quaternion origin{1, 0, 0, 0}, dest{1, 0, 0, 0};
};
