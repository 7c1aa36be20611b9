/*
 * Flattens the local poses below an object into three parallel lists and writes them back by
 * walking the tree in the same order. Entries carry no names, so a pose finds its object only by
 * its place in the walk, and a child added or moved in between shifts the entries after it.
 */
#include "motion/PoseSnapshot.h"

void PoseSnapshot::Reflect(core::ClassBuilder<PoseSnapshot>& c) {
    c.Field("copy", &PoseSnapshot::copy)
        .Field("paste", &PoseSnapshot::paste)
        .Field("allPosition", &PoseSnapshot::allPosition)
        .Field("allScale", &PoseSnapshot::allScale)
        .Field("allAngles", &PoseSnapshot::allAngles);
}

void PoseSnapshot::Update() {
    if (copy) {
        copy = false;
        allPosition.clear();
        allScale.clear();
        allAngles.clear();
        Record(transform());
    }
    if (paste) {
        index = 0;
        paste = false;
        Apply(transform());
        Restored();
    }
}

void PoseSnapshot::Record(const core::Transform& node) {
    for (const core::Transform* child : node.children()) {
        allPosition.push_back(child->localPosition());
        allScale.push_back(child->localScale());
        allAngles.push_back(child->localEulerAngles());
        if (Descends(*child)) Record(*child);
    }
}

bool PoseSnapshot::Apply(core::Transform& node) {
    for (core::Transform* child : node.children()) {
        const auto i = static_cast<size_t>(index);
        // The lists are stored fields and may differ in length; the shortest one ends the restore.
        if (i >= allPosition.size() || i >= allScale.size() || i >= allAngles.size()) return false;
        child->SetLocalPosition(allPosition[i]);
        child->SetLocalScale(allScale[i]);
        child->SetLocalEulerAngles(allAngles[i]);
        index += 1;
        // The false climbs through each level, so nothing later is touched.
        if (Descends(*child) && !Apply(*child)) return false;
    }
    return true;
}
