#pragma once
// A pose snapshot of the direct children, and below the moving platforms
// (children named "...Translate..."). It is a one-time restore: it removes
// itself after restoring.
#include "motion/PoseSnapshot.h"

class CopyChilds : public PoseSnapshot {
public:
    static void Reflect(core::ClassBuilder<CopyChilds>& c) { c.Base<PoseSnapshot>(); }

    bool Descends(const core::Transform& child) const override;

protected:
    void Restored() override;
};
