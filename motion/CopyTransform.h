#pragma once
// A pose snapshot of the whole subtree below its object.
#include "motion/PoseSnapshot.h"

class CopyTransform : public PoseSnapshot {
public:
    static void Reflect(core::ClassBuilder<CopyTransform>& c) { c.Base<PoseSnapshot>(); }

    bool Descends(const core::Transform&) const override { return true; }
};
