// The user interface keeps its layout between changes instead of redoing it
// every frame; on the shipped screens of the real "GamePlay" scene every
// shown rectangle must still sit where a layout from scratch puts it after
// each change that moves things: a new screen size, another language, large
// text and the left-handed controls.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Accessibility.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace {

using core::Vector2;

ui::RectTransform* ParentRect(const ui::RectTransform& rt) {
    core::Transform* parent = rt.transform().parent();
    return parent ? parent->gameObject().GetComponent<ui::RectTransform>() : nullptr;
}

// The size a layout from scratch gives: worked out from the fields up to the canvas.
Vector2 FreshSize(const ui::RectTransform& rt) {
    const ui::RectTransform* parent = ParentRect(rt);
    const Vector2 parentSize = parent ? FreshSize(*parent) : Vector2(0, 0);
    return parentSize * (rt.anchorMax() - rt.anchorMin()) + rt.sizeDelta();
}

// Where a layout from scratch puts the pivot in the parent's space.
Vector2 FreshPosition(const ui::RectTransform& rt) {
    const ui::RectTransform* parent = ParentRect(rt);
    Vector2 origin{0, 0}, span{0, 0};
    if (parent) {
        span = FreshSize(*parent);
        origin = -parent->pivot() * span;
    }
    const Vector2 anchor = rt.anchorMin() + (rt.anchorMax() - rt.anchorMin()) * rt.pivot();
    return origin + span * anchor + rt.anchoredPosition();
}

void ExpectLaidOutAfresh(const std::string& after) {
    int checked = 0;
    for (ui::Canvas* canvas : core::GameObject::FindObjectsOfType<ui::Canvas>()) {
        if (!canvas->isRootCanvas()) continue;
        const Vector2 size = ui::RectTransform::Of(canvas->gameObject()).size();
        EXPECT_NEAR(size.x * canvas->scaleFactor(), core::Screen::width, 0.01f)
            << after << ": " << core::ObjectPath(&canvas->gameObject());
        EXPECT_NEAR(size.y * canvas->scaleFactor(), core::Screen::height, 0.01f) << after;
    }
    for (ui::RectTransform* rt : core::GameObject::FindObjectsOfType<ui::RectTransform>()) {
        const std::string path = core::ObjectPath(&rt->gameObject());
        const Vector2 size = rt->size(), fresh = FreshSize(*rt);
        EXPECT_NEAR(size.x, fresh.x, 0.01f) << after << ": " << path;
        EXPECT_NEAR(size.y, fresh.y, 0.01f) << after << ": " << path;
        const core::Vector3 at = rt->transform().localPosition();
        const Vector2 wanted = FreshPosition(*rt);
        EXPECT_NEAR(at.x, wanted.x, 0.01f) << after << ": " << path;
        EXPECT_NEAR(at.y, wanted.y, 0.01f) << after << ": " << path;
        ++checked;
    }
    EXPECT_GT(checked, 20) << after;
}

struct Screen {
    const char* name;
    const char* root;  // shown again after the left-handed controls change, as a player reopens it
    void (*open)(GamePlayFixture& f);
};

void Home(GamePlayFixture&) {}
void Settings(GamePlayFixture& f) {
    ASSERT_TRUE(f.Click("Canvas/Home/SettingsButton"));
}
void Comfort(GamePlayFixture& f) {
    Settings(f);
    ASSERT_TRUE(f.Click("Canvas/Settings/Panel/Comfort/Button"));
    ASSERT_TRUE(f.Showing("Canvas/Settings/Comfort/Panel"));
}
void LevelHud(GamePlayFixture& f) {
    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
    f.RunFor(1);
    ASSERT_TRUE(f.Showing("Canvas/PlayScreen"));
}
void ResultPanel(GamePlayFixture& f) {
    LevelHud(f);
    GamePlayFixture::Enemies().front()->SendMessage("Down");
    f.RunFor(3);
    ASSERT_TRUE(f.Showing("Canvas/LevelComplete"));
}

class KeptLayout : public testing::TestWithParam<Screen> {};

TEST_P(KeptLayout, MatchesAFreshLayoutAfterEachChange) {
    core::EngineOptions options;
    options.date = "2024-03-15";
    options.notch =
        true;  // a safe area to fit, so a missed resize shows in the panels fitted to it
    GamePlayFixture f{options};
    f.WriteStage(1, 1);
    f.Open({"LastDay=20240315"});
    GetParam().open(f);
    if (HasFatalFailure()) return;
    f.Frames(2);
    ExpectLaidOutAfresh("opened");

    core::Screen::SetSize(720, 1280);
    f.Frames(2);
    ExpectLaidOutAfresh("a taller screen");
    core::Screen::SetSize(960, 540);
    f.Frames(2);
    ExpectLaidOutAfresh("turned to landscape");

    ASSERT_TRUE(core::Strings::SetLanguage("es"));
    f.Frames(2);
    ExpectLaidOutAfresh("in Spanish");

    ui::Accessibility::Set(ui::Accessibility::Option::LargeText, true);
    f.Frames(2);
    ExpectLaidOutAfresh("large text");

    ui::Accessibility::Set(ui::Accessibility::Option::LeftHanded, true);
    core::GameObject* root = GamePlayFixture::Find(GetParam().root);
    ASSERT_NE(root, nullptr);
    root->SetActive(false);
    f.Frames(1);
    root->SetActive(true);
    f.Frames(2);
    ExpectLaidOutAfresh("left-handed");
}

INSTANTIATE_TEST_SUITE_P(ShippedScreens, KeptLayout,
                         testing::Values(Screen{"Home", "Canvas/Home", Home},
                                         Screen{"Settings", "Canvas/Settings", Settings},
                                         Screen{"Comfort", "Canvas/Settings/Comfort", Comfort},
                                         Screen{"LevelHud", "Canvas/PlayScreen", LevelHud},
                                         Screen{"ResultPanel", "Canvas/LevelComplete",
                                                ResultPanel}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
