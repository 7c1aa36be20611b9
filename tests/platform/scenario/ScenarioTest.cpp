// Scripted runs of the real GamePlay scene: taps find buttons by path, checks
// fail the run with a message naming the step, and malformed files stop it
// before it starts.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/headless/HeadlessGame.h"

namespace {

// What one run left behind, copied out before the game is destroyed. A run counts as finished only
// if the engine was asked to quit, so one that merely ran out of time has finished == false.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    std::string log;
};

// Runs a scenario over the home screen of a day whose reward was already
// taken, for at most `seconds` on the game clock and the wall clock (as a
// wait's timeout counts).
Outcome RunScenario(const std::string& steps, const std::filesystem::path& dir, float seconds = 5) {
    const std::filesystem::path file = dir / "scenario.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(file) << steps;
    core::EngineOptions options;
    options.date = "2024-03-15";
    options.setPrefs = {"LastDay=20240315", "Rated=1"};
    options.scenario = file.string();
    // Capturing starts before the game is built and stops after the inner block has destroyed it,
    // so messages from loading and shutdown are in the log too.
    core::Log::StartCapture();
    Outcome outcome;
    {
        headless::HeadlessGame game(headless::GameAssets(), options);
        const auto began = std::chrono::steady_clock::now();
        const auto wallSeconds = [&] {
            return std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count();
        };
        // The two limits are joined with ||, so a run that never quits goes on until both clocks
        // have passed: five game seconds simulated in one real second are followed by four more
        // real ones. If starting or loading fails, the loop is skipped and the quit state is read
        // as it stands.
        if (game.Start() && game.LoadScene("GamePlay"))
            for (float t = 0;
                 (t < seconds || wallSeconds() < seconds) && !game.engine().quitRequested();
                 t += 0.1f)
                game.RunFor(0.1f);
        outcome.finished = game.engine().quitRequested();
        outcome.exitCode = game.engine().exitCode();
    }
    outcome.log = core::Log::StopCapture();
    return outcome;
}

class Scenario : public ::testing::Test {
protected:
    const std::filesystem::path dir_ = headless::HeadlessGame::MakeTempDir("scenario");
    // Runs after the test body, so anything a scenario writes here has to be checked inside the
    // body.
    void TearDown() override { std::filesystem::remove_all(dir_); }
};

TEST_F(Scenario, TapsWaitsChecksAndPicturesThenEndsTheRunCleanly) {
    const std::string picture = (dir_ / "settings.png").string();
    // The panel is checked as hidden before the tap and awaited as shown after it, so the tap must
    // be what opened it. The raw string is closed and reopened to splice in the picture's path.
    const Outcome run = RunScenario(R"([
        {"wait": "Canvas/Home/SettingsButton"},
        {"expect": {"hidden": "Canvas/Settings/Panel", "text": {"Canvas/Home/LevelPanel/LevelDisplay": "LEVEL 1"}}},
        {"tap": "Canvas/Home/SettingsButton"},
        {"wait": {"shown": ["Canvas/Settings/Panel"], "scene": "GamePlay", "prefs": {"LastDay": 20240315}}},
        {"screenshot": ")" + picture + R"("}
    ])",
                                    dir_);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(std::filesystem::exists(picture));
}

// Steps are counted from 1, so the check that follows a pause is reported as step 2. The first two
// cases run the same steps and look for different parts of the message.
TEST_F(Scenario, AFailedCheckEndsTheRunWithTheStepAndWhatWasFound) {
    struct Case {
        const char* steps;
        const char* message;
    } cases[] = {
        {R"([{"pause": 0.1}, {"expect": {"text": {"Canvas/Home/LevelPanel/LevelDisplay": "LEVEL 9"}}}])",
         R"(step 2 )"},
        {R"([{"pause": 0.1}, {"expect": {"text": {"Canvas/Home/LevelPanel/LevelDisplay": "LEVEL 9"}}}])",
         R"(reads "LEVEL 1", not "LEVEL 9")"},
        {R"([{"wait": "Canvas/Pause/Panel", "timeout": 0.5}])", "still after 0.5"},
        {R"([{"tap": "Canvas/PlayScreen/PauseButton"}])", "is not shown"},
        {R"([{"expect": {"prefs": {"LastDay": 3}}}])", "LastDay is 20240315, not 3"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunScenario(c.steps, dir_);
        EXPECT_TRUE(run.finished) << c.steps;
        EXPECT_EQ(run.exitCode, 1) << c.steps;
        EXPECT_NE(run.log.find(c.message), std::string::npos) << c.steps << "\n" << run.log;
    }
}

// Each message is a fragment searched for in the log. The last case supplies everything "aim"
// needs, so only its numeric "screenshot" can be refused.
TEST_F(Scenario, AMalformedFileStopsTheRunBeforeItPlays) {
    struct Case {
        const char* steps;
        const char* message;
    } cases[] = {
        {R"({"tap": "Canvas"})", "an array of steps"},
        {R"([{"pause": 1}, {"jump": 1}])", "step 2: a step names an action"},
        {R"([{"tap": 3}])", "step 1: \"tap\" takes a non-empty string"},
        {R"([{"wait": "A", "tap": "B"}])", "does one thing"},
        {R"([{"expect": {"visible": "A"}}])", "unknown condition 'visible'"},
        {R"([{"aim": {"touch": "A", "yaw": 180}}])", "\"aim\" needs"},
        {R"([{"aim": {"touch": "A", "turn": "B", "yaw": 180, "pitch": 0, "screenshot": 1}}])",
         "\"screenshot\" takes a file name"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunScenario(c.steps, dir_);
        EXPECT_TRUE(run.finished) << c.steps;
        EXPECT_EQ(run.exitCode, 1) << c.steps;
        EXPECT_NE(run.log.find(c.message), std::string::npos) << c.steps << "\n" << run.log;
    }
}

}  // namespace
