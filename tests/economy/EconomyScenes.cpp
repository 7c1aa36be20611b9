/*
 * Builds scene descriptions as JSON, writes them into the test's asset folder and loads them
 * through the headless game, so that tests exercise the real components. The node builders return
 * plain JSON, which Open puts under one canvas next to the sound object and the HUD template. Open
 * and OpenGameScene both go through Start before they load a scene, so the components come up with
 * the given preferences already stored. Reload loads the file that Open wrote and therefore needs
 * an earlier Open in the same game. AddEconomyToGamePlay just edits a scene file, so it has to run
 * before that scene is loaded.
 */
#include "tests/economy/EconomyScenes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioSystem.h"

namespace economy_tests {

namespace {

const char* kSounds[] = {"tap",       "coin",       "key",      "arrow",   "rock",     "wood",
                         "woodBreak", "glassBreak", "bodyShot", "lose",    "win",      "blast",
                         "drop",      "open",       "bite",     "Cracker", "HeadShot", "stand",
                         "scope",     "Metal",      "WoodHit",  "Body"};

core::Json Rect(float y = 0) {
    return {{"type", "RectTransform"}, {"anchoredPosition", {0, y}}, {"sizeDelta", {300, 100}}};
}

bool HasChild(const core::Json& node, const std::string& name) {
    // The node is const, so indexing a missing "children" key would not create it; the key has to
    // be checked first.
    if (!node.contains("children")) return false;
    for (const auto& child : node["children"])
        if (child.value("name", "") == name) return true;
    return false;
}

}  // namespace

core::Json AudioNode() {
    core::Json clips = core::Json::array();
    for (const char* s : kSounds) clips.push_back(std::string("sounds/") + s);
    return {{"name", "AudioManager"},
            {"components",
             {{{"type", "AudioManager"}, {"allClips", clips}, {"audioSource", "AudioManager"}},
              {{"type", "AudioSource"}, {"playOnAwake", false}}}}};
}

core::Json CounterNode(const std::string& name, bool animate) {
    return {{"name", name},
            {"components",
             {Rect(),
              {{"type", "Text"}, {"text", "?"}},
              {{"type", "CurrencyManager"}, {"Animate", animate}}}}};
}

core::Json KeyDisplayNode(const std::string& name, bool animate) {
    return {{"name", name},
            {"template", "UI/KeyDisplay"},
            {"components",
             {{{"type", "RectTransform"},
               {"anchorMin", {0.5, 1}},
               {"anchorMax", {0.5, 1}},
               {"anchoredPosition", {0, -300}}},
              {{"type", "GemsManager"}, {"Animate", animate}}}}};
}

// Compares with the same "sounds/" prefix that AudioNode puts before its clips. The count covers
// the one-shots the audio system still lists, so tests read it before an action and compare the
// difference afterwards.
int Heard(const std::string& clip) {
    int count = 0;
    for (const auto& shot : audio::AudioSystem::Current()->recentOneShots())
        count += shot.clip == "sounds/" + clip;
    return count;
}

void EconomyGame::Start(const std::vector<std::string>& prefs) {
    ASSERT_TRUE(game().Start());
    for (const auto& assignment : prefs) {
        std::string error;
        ASSERT_TRUE(core::PreferencesStore::SetFromText(assignment, error)) << error;
    }
    // Comes after the assignments, so that persisted values are taken anew from the store just
    // filled, not kept from an earlier game in the same process.
    core::PersistedBase::ForgetAll();
}

void EconomyGame::Open(const std::vector<core::Json>& ui, const std::vector<std::string>& prefs) {
    core::Json canvas = {{"name", "Canvas"},
                         {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                         {"children", ui}};
    core::Json scene = {
        {"objects",
         {AudioNode(), canvas, {{"name", "EconomyHud"}, {"template", "UI/EconomyHud"}}}}};
    game().WriteJsonAsset("Scenes/EconomyTest", scene);
    Start(prefs);
    ASSERT_TRUE(game().LoadScene("EconomyTest"));
    game().Frames(1);
}

void EconomyGame::OpenGameScene(const std::string& scene, const std::vector<std::string>& prefs) {
    Start(prefs);
    ASSERT_TRUE(game().LoadScene(scene));
    game().Frames(1);
}

void EconomyGame::Reload() {
    ASSERT_TRUE(game().LoadScene("EconomyTest"));
    game().Frames(1);
}

void EconomyGame::AddEconomyToGamePlay() {
    const auto path = game().assetDir() / "Scenes" / "GamePlay.json";
    std::ifstream in(path);
    core::Json scene = core::Json::parse(in);
    for (auto& root : scene["objects"]) {
        if (root.value("name", "") != "Canvas") continue;
        for (auto& screen : root["children"])
            if (screen.value("name", "") == "PlayScreen" && !HasChild(screen, "Keys"))
                screen["children"].push_back(KeyDisplayNode("Keys", true));
    }
    // The search finishes before the HUD is added, because push_back inside the loop would
    // invalidate the iteration over the same array. Together with the HasChild check above, this
    // keeps a second call from adding duplicates.
    bool hasHud = false;
    for (auto& root : scene["objects"]) hasHud = hasHud || root.value("name", "") == "EconomyHud";
    if (!hasHud)
        scene["objects"].push_back({{"name", "EconomyHud"}, {"template", "UI/EconomyHud"}});
    game().WriteJsonAsset("Scenes/GamePlay", scene);
}

}  // namespace economy_tests
