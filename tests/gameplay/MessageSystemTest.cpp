/*
 * Checks the toast messages: they queue, each stays for 2.5 s, they can be delayed, and they run
 * while game time stands still. Most tests advance by a fixed step and name the exact frame of a
 * change; the last one adds buttons to the scene file and reaches the message system by clicks.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/gameplay/GamePlayFixture.h"

namespace {

const char* kToast = "Canvas/Toast";
// 0.125 has an exact binary form, so adding it up brings no rounding error that could move a
// change by a frame.
constexpr float kStep = 0.125f;  // 2.5 s is exactly 20 frames

class Toasts : public ::testing::Test {
protected:
    void SetUp() override {
        f.WriteStage(1, 1);
        f.Open({"LastDay=99999999"});
        ASSERT_TRUE(MessageSystem::me);
    }
    void Frames(int n) { f.game().Frames(n, kStep); }
    // Turns a hidden toast into an empty string, whatever text the object still holds.
    std::string Shown() {
        return GamePlayFixture::Showing(kToast) ? GamePlayFixture::TextOf(kToast) : "";
    }

    GamePlayFixture f;
};

}  // namespace

// The first toast appears within Show itself and goes at frame 20. The second shows from frame 21
// and is gone at 41, the third shows from 42.
TEST_F(Toasts, ShowOneAtATimeWithAToastlessFrameBetween) {
    MessageSystem::me->Show("first");
    MessageSystem::me->Show("second");
    MessageSystem::me->Show("third");
    EXPECT_EQ(Shown(), "first");
    Frames(19);
    EXPECT_EQ(Shown(), "first");
    Frames(1);
    EXPECT_EQ(Shown(), "");
    Frames(1);
    EXPECT_EQ(Shown(), "second");
    Frames(20);
    EXPECT_EQ(Shown(), "");
    Frames(1);
    EXPECT_EQ(Shown(), "third");
    Frames(21);
    EXPECT_EQ(Shown(), "");
}

// The delay of 1 s is 8 frames; the toast appears in the ninth and is gone 20 frames later, at
// frame 29.
TEST_F(Toasts, ShowLaterWaitsItsDelayThenShowsForTheUsualTime) {
    MessageSystem::me->ShowLater("later", 1);
    Frames(8);
    EXPECT_EQ(Shown(), "");
    Frames(1);
    EXPECT_EQ(Shown(), "later");
    Frames(19);
    EXPECT_EQ(Shown(), "later");
    Frames(1);
    EXPECT_EQ(Shown(), "");
}

// On game time, with a scale of 0, the 2.5 s would never pass and the toast would stay.
TEST_F(Toasts, RunWhileTheWorldIsFrozen) {
    ASSERT_EQ(core::Time::timeScale, 0);  // the home screen
    MessageSystem::me->Show("frozen");
    Frames(20);
    EXPECT_EQ(Shown(), "");
}

TEST(ToastControls, AButtonInTheSceneShowsItsTextNowOrLater) {
    GamePlayFixture f;
    f.WriteStage(1, 1);
    const auto path = f.game().assetDir() / "Scenes" / "GamePlay.json";
    core::Json scene = core::Json::parse(std::ifstream(path));
    // Builds a button whose click calls the named method on the manager, with the JSON array as
    // its arguments. The two buttons sit 300 apart and are 120 high, so they don't overlap and a
    // click at a centre hits just one.
    const auto button = [](const char* name, float y, const char* method, core::Json arguments) {
        return core::Json{
            {"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"anchoredPosition", {0, y}}, {"sizeDelta", {400, 120}}},
              {{"type", "Image"}},
              {{"type", "Button"},
               {"onClick",
                {{{"target", "#manager"}, {"method", method}, {"arguments", arguments}}}}}}}};
    };
    for (auto& root : scene["objects"])
        if (root.value("name", "") == "Canvas") {
            root["children"].push_back(button("SaveButton", 0, "Show", {"Saved"}));
            root["children"].push_back(button("LaterButton", -300, "ShowLater", {"Later", 1}));
        }
    // Has to come before Open, which loads the scene from this file.
    f.game().WriteJsonAsset("Scenes/GamePlay", scene);
    f.Open({"LastDay=99999999"});
    ASSERT_TRUE(f.Click("Canvas/SaveButton"));
    EXPECT_EQ(GamePlayFixture::TextOf(kToast), "Saved");
    f.RunFor(2.6f);
    EXPECT_FALSE(GamePlayFixture::Showing(kToast));
    ASSERT_TRUE(f.Click("Canvas/LaterButton"));
    f.RunFor(0.9f);
    EXPECT_FALSE(GamePlayFixture::Showing(kToast));
    f.RunFor(0.2f);
    EXPECT_EQ(GamePlayFixture::TextOf(kToast), "Later");
}
