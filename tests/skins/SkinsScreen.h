#pragma once
// The real "Avatar" scene in a copy of the game's assets, driven through the
// real engine loop: taps land on tiles by their place on screen, the back
// key is a key press, a "restart" forgets every cached value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skins/Skins.h"
#include "tests/gameplay/GamePlayFixture.h"

class SkinsScreen : public ::testing::Test {
public:
    static bool Showing(const std::string& path) { return GamePlayFixture::Showing(path); }
    static std::string TextOf(const std::string& path) { return GamePlayFixture::TextOf(path); }
    static core::GameObject* Find(const std::string& path) { return GamePlayFixture::Find(path); }

protected:
    // Starts the engine with these preferences, then opens the scene and runs its first frame.
    void Open(const std::vector<std::string>& prefs = {}, const std::string& scene = "Avatar");
    // Loads the scene again as a new run of the game would find it.
    void Restart(const std::string& scene = "Avatar");

    bool Tap(const std::string& path) { return fixture_.Click(path); }
    void PressBack() { fixture_.PressBack(); }
    void Frames(int count) { fixture_.Frames(count); }
    void RunFor(float seconds) { fixture_.RunFor(seconds); }
    headless::HeadlessGame& game() { return fixture_.game(); }

    static std::string SkinTile(int i) { return "Canvas/Skins/Grid/Skin" + std::to_string(i); }
    static std::string BowTile(int i) {
        return "Canvas/Bows/Pages/Page" + std::to_string(i / 9 + 1) + "/Bow" + std::to_string(i);
    }

private:
    GamePlayFixture fixture_;
};
