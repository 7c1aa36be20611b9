/*
 * Uses the selected bow as an index into the scene's list, and logs an error instead of switching
 * anything on when that entry is missing.
 */
#include "skins/ShowBaw.h"

#include "skins/BallSelection.h"

void ShowBaw::Start() {
    const int bow = BallSelection::selected;
    if (bow < 0 || bow >= static_cast<int>(allObjects.size()) || !allObjects[bow]) {
        core::LogError(core::ObjectPath(&gameObject()), ": ShowBaw has no bow object for bow ", bow,
                       " (", allObjects.size(), " listed)");
        return;
    }
    allObjects[bow]->SetActive(true);
}

ARCHERY_CLASS(ShowBaw);
