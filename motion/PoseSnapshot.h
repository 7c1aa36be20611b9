#pragma once
// A designer's snapshot of the local poses below its object: `copy` records
// them into three lists stored with the stage, `paste` writes them back, so
// an arrangement can be tried out and restored. The subclass says which
// subtrees take part. Both flags are cleared by the component.
#include <cstdint>
#include <vector>

#include "platform/core/Core.h"

class PoseSnapshot : public core::Component {
public:
    bool copy = false;
    bool paste = false;
    // One entry per recorded object, depth first, parent before children.
    std::vector<core::Vector3> allPosition;
    std::vector<core::Vector3> allScale;
    std::vector<core::Vector3> allAngles;  // local Euler angles

    static void Reflect(core::ClassBuilder<PoseSnapshot>& c);

    // The frame step: records when `copy` is set, then restores when `paste` is.
    void Update() override;

    // Whether the traversal descends into this child's own children.
    virtual bool Descends(const core::Transform& child) const = 0;
    // The entry the next restored object takes; after a restore, how many were restored.
    int32_t restoredCount() const { return index; }

protected:
    // Runs after a restore.
    virtual void Restored() {}

private:
    void Record(const core::Transform& node);
    // False once the entries ran out: the rest keeps its pose.
    bool Apply(core::Transform& node);

    int32_t index = 0;
};
