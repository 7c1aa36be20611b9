// On a phone with a notch and rounded corners (--notch), nothing a player
// taps or reads on any shipped screen lies in the bands outside the safe area.
#include <gtest/gtest.h>

#include "platform/ui/UI.h"
#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

struct Screen {
    const char* scene;
    std::vector<const char*> panels;  // shown one at a time over the scene as it opens
};

const Screen kScreens[] = {
    {"GamePlay",
     {"Canvas/Home", "Canvas/PlayScreen", "Canvas/LevelComplete", "Canvas/LevelFailed",
      "Canvas/Pause", "Canvas/Settings", "Canvas/Quit", "Canvas/Greeting", "Canvas/DailyReward",
      "Canvas/RateUs", "Canvas/RateGame/Dialog"}},
    {"ChestScene", {"Canvas", "Canvas/Offer"}},
    {"Avatar",
     {"Canvas", "Canvas/SkinInfo", "Canvas/SkinConfirm", "Canvas/BowInfo", "Canvas/BowConfirm"}},
    {"LeaderBoard",
     {"Canvas/SetProfile", "Canvas/LoadingPage", "Canvas/LeaderBoard", "Canvas/ErrorDialog"}},
};

// What a player taps (a raycast target) or reads (a label with text), shown and on screen;
// backdrops that cover the whole screen are meant to reach into the bands.
bool Matters(const ui::Graphic& g, const core::Vector3 corners[4]) {
    if (!g.isActiveAndEnabled() || g.color.a <= 0.01f) return false;
    const auto* label = dynamic_cast<const ui::Text*>(&g);
    if (label ? label->text.empty() : !g.raycastTarget) return false;
    const float w = static_cast<float>(core::Screen::width),
                h = static_cast<float>(core::Screen::height);
    const bool offScreen =
        corners[2].y <= 0 || corners[0].y >= h || corners[2].x <= 0 || corners[0].x >= w;
    const bool fullBleed = corners[0].y <= 1 && corners[2].y >= h - 1;
    return !offScreen && !fullBleed;
}

TEST(SafeArea, NothingATapOrAReadLiesInTheNotchOrTheRoundedCorners) {
    for (const Screen& screen : kScreens) {
        for (const char* panel : screen.panels) {
            SCOPED_TRACE(testing::Message() << screen.scene << " " << panel);
            core::EngineOptions options;
            options.notch = true;
            options.date = "2024-03-15";
            options.setPrefs = {"LastDay=20240315", "Rated=1"};
            headless::HeadlessGame game(headless::GameAssets(), options);
            ASSERT_TRUE(game.Start());
            ASSERT_TRUE(game.LoadScene(screen.scene));
            const core::Rect safe = core::Screen::safeArea;
            ASSERT_LT(safe.height, core::Screen::height) << "a notch is simulated";
            game.Frames(2);
            core::GameObject* shown = core::GameObject::FindByPath(panel);
            ASSERT_TRUE(shown);
            for (core::Transform* t = &shown->transform(); t; t = t->parent())
                t->gameObject().SetActive(true);
            game.RunFor(1.5f);  // slide-ins and pop-ups have come to rest
            int checked = 0;
            for (ui::Graphic* g : shown->GetComponentsInChildren<ui::Graphic>()) {
                core::Vector3 corners[4];
                ui::RectTransform::Of(g->gameObject()).GetWorldCorners(corners);
                if (!Matters(*g, corners)) continue;
                ++checked;
                EXPECT_GE(corners[0].y, safe.y - 0.5f)
                    << core::ObjectPath(&g->gameObject()) << " reaches into the bottom band";
                EXPECT_LE(corners[2].y, safe.y + safe.height + 0.5f)
                    << core::ObjectPath(&g->gameObject()) << " reaches into the notch";
            }
            EXPECT_GT(checked, 0);
        }
    }
}

}  // namespace
}  // namespace shipped
