#pragma once
// Small scenes around the economy's components, in a copy of the game's
// assets (its templates, pictures and sounds), driven by the real loop.
#include <string>
#include <vector>

#include "economy/Economy.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace economy_tests {

// The sound effects as the game sets them up.
core::Json AudioNode();
// A text label with a coin counter.
core::Json CounterNode(const std::string& name, bool animate);
// The key display template, at the top of its parent.
core::Json KeyDisplayNode(const std::string& name, bool animate);

// One-shots of a clip ("coin", "key") heard so far in this run.
int Heard(const std::string& clip);

class EconomyGame {
public:
    // Starts the engine with these preferences, then loads a scene of the
    // sounds, a canvas holding `ui` and the reward flights, and runs its first frame.
    void Open(const std::vector<core::Json>& ui, const std::vector<std::string>& prefs = {});
    // Starts the engine with these preferences and loads one of the game's scenes.
    void OpenGameScene(const std::string& scene, const std::vector<std::string>& prefs = {});
    // Loads the test scene again (a new scene entered).
    void Reload();
    // Adds the key display to the play overlay and the flights to the copied
    // "GamePlay" scene, where the level flow's own scene does not have them yet.
    void AddEconomyToGamePlay();

    // On a day whose daily reward is already claimed: no prompt over the home screen.
    GamePlayFixture fixture{Dated()};
    headless::HeadlessGame& game() { return fixture.game(); }

private:
    static core::EngineOptions Dated() {
        core::EngineOptions options;
        options.date = "2024-03-15";
        return options;
    }
    void Start(const std::vector<std::string>& prefs);
};

}  // namespace economy_tests
