#pragma once
// The real "GamePlay" scene and game data, copied into a temporary asset
// folder next to small test stages, driven through the real engine loop:
// clicks land on buttons by their place on screen, the back key is a key press.
#include <string>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"

// A stage target that counts itself at its first frame, as an enemy body
// does; "Down" puts it out of action.
class TestEnemy : public core::Component {
public:
    void Start() override;
    void Down();
    static void Reflect(core::ClassBuilder<TestEnemy>& c) { c.Method("Down", &TestEnemy::Down); }
};

// A civilian: never counted; striking it down loses the level.
class TestCivilian : public core::Component {
public:
    void Down();
    static void Reflect(core::ClassBuilder<TestCivilian>& c) {
        c.Method("Down", &TestCivilian::Down);
    }
};

class GamePlayFixture {
public:
    explicit GamePlayFixture(core::EngineOptions options = {});

    headless::HeadlessGame& game() { return game_; }

    // Stages/StageN (or StagesAdvance/StageN) with that many enemies and civilians.
    void WriteStage(int level, int enemies, int civilians = 0);
    // The game data with a level count and arrows of its own (and the fewest that win, if given).
    void WriteGameData(int maxLevels, const std::vector<int>& requiredArrows,
                       const std::vector<int>& fewestArrows = {});
    // Starts the engine with these preferences set, then opens "GamePlay" and runs its first frame.
    void Open(const std::vector<std::string>& prefs = {});

    void Frames(int count = 1) { game_.Frames(count); }
    void RunFor(float seconds) { game_.RunFor(seconds); }
    // Press and release over the centre of the object at that path; false when it is not on screen.
    bool Click(const std::string& path);
    void PressBack();
    // Closes the advertisement card on screen, if any (the close button: a skipped ad).
    void CloseAd();

    // An object by its path from its scene root, inactive ones too; null when there is none.
    static core::GameObject* Find(const std::string& path);
    static bool Showing(const std::string& path);
    static std::string TextOf(const std::string& path);
    // The enemies (or civilians) of the loaded stage, in stage order.
    static std::vector<core::GameObject*> Enemies();
    static std::vector<core::GameObject*> Civilians();

private:
    headless::HeadlessGame game_;
};
