/*
 * Limits the descent to children whose name contains "Translate" and destroys the component after
 * restoring.
 */
#include "motion/CopyChilds.h"

bool CopyChilds::Descends(const core::Transform& child) const {
    return child.gameObject().name.find("Translate") != std::string::npos;
}

void CopyChilds::Restored() {
    core::Destroy(this);
}

ARCHERY_CLASS(CopyChilds);
