#pragma once
// A platform that slides between its own place and its target's, carrying
// the props on it.
#include "motion/PingPongMover.h"

class Translate : public PingPongMover {
public:
    static void Reflect(core::ClassBuilder<Translate>& c) { c.Base<PingPongMover>(); }

protected:
    void TakeEnds(const core::Transform& end) override;
    void Place(float t) override;

private:
    core::Vector3 origin{0, 0, 0}, dest{0, 0, 0};
};
