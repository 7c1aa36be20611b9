/*
 * Starts the engine before storing the preferences, then opens the scene by the same path that a
 * restart takes.
 */
#include "tests/skins/SkinsScreen.h"

#include <gtest/gtest.h>

void SkinsScreen::Open(const std::vector<std::string>& prefs, const std::string& scene) {
    ASSERT_TRUE(game().Start());
    for (const auto& assignment : prefs) {
        std::string error;
        ASSERT_TRUE(core::PreferencesStore::SetFromText(assignment, error)) << error;
    }
    Restart(scene);
}

void SkinsScreen::Restart(const std::string& scene) {
    // Must precede the load, or the scene could start from values cached earlier.
    core::PersistedBase::ForgetAll();
    ASSERT_TRUE(game().LoadScene(scene));
    Frames(1);
}
