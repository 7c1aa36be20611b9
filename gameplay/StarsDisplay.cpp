/*
 * Turns the results kept by LevelStars into what the scene shows, as chosen by `show`. OnEnable
 * and Start both lead to Refresh, which either writes the total into a label or switches the star
 * objects up to a count.
 */
#include "gameplay/StarsDisplay.h"

#include "gameplay/LevelSelection.h"
#include "gameplay/LevelStars.h"

ARCHERY_CLASS(StarsDisplay);

void StarsDisplay::Reflect(core::ClassBuilder<StarsDisplay>& c) {
    c.Field("show", &StarsDisplay::show)
        .Field("stars", &StarsDisplay::stars)
        .Field("total", &StarsDisplay::total);
}

void StarsDisplay::OnEnable() {
    Refresh();
}

// Again at the first frame: the level on show is decided at the scene's creation.
void StarsDisplay::Start() {
    Refresh();
}

void StarsDisplay::Refresh() {
    if (show == "Total") {
        if (total) total->SetLocalized("number", {LevelStars::Total()});
        return;
    }
    // Stays 0 for an unknown `show`, so after the error is logged the loop below hides the stars.
    int count = 0;
    if (show == "Earned") {
        count = LevelStars::lastEarned;
    } else if (show == "Level") {
        count = LevelStars::Best(LevelSelection::CurrentLevel);
    } else {
        core::LogError(gameObject().name, ": StarsDisplay.show is '", show,
                       "', not Earned, Level or Total");
    }
    // With a count of 2, objects 0 and 1 are shown and object 2 is hidden.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < count);
}
