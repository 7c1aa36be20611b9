#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestSupport.h"

using core::Vector2;

namespace {

// Fits its rectangle to the screen's safe area, as a phone layout does around a notch.
class FitSafeArea : public core::Component {
public:
    void OnRectTransformDimensionsChange() override {
        core::Rect safe = core::Screen::safeArea;
        float w = static_cast<float>(core::Screen::width),
              h = static_cast<float>(core::Screen::height);
        auto& rt = *GetComponent<ui::RectTransform>();
        rt.SetAnchorMin({safe.x / w, safe.y / h});
        rt.SetAnchorMax({(safe.x + safe.width) / w, (safe.y + safe.height) / h});
    }
};
ARCHERY_CLASS(FitSafeArea);

core::Json LayoutScene() {
    return core::Json::array({CanvasNode(
        "Canvas", {CentredNode("Centre", {100, 200}, {400, 300}),
                   RectNode("Stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
                            core::Json::array(),
                            {RectNode("Corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100})}),
                   RectNode("TopLeft", {0, 1}, {0, 1}, {0, 1}, {20, -40}, {200, 100})})});
}

void ExpectCorners(const std::string& path, std::vector<Vector2> expected) {
    std::vector<Vector2> actual = Corners(path);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << path << " corner " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << path << " corner " << i;
    }
}

}  // namespace

struct ScreenCase {
    int width, height;
    // Bottom-left, top-left, top-right, bottom-right in screen pixels.
    std::vector<Vector2> centre, stretch, corner, topLeft;
};

class LayoutOnScreen : public ::testing::TestWithParam<ScreenCase> {};

// Layouts are written for 1080x1920; both screens scale them by one half
// (the landscape one because width and height are blended in log space).
TEST_P(LayoutOnScreen, AnchorsPivotAndSizeGiveScreenCorners) {
    const ScreenCase& s = GetParam();
    core::EngineOptions options;
    options.width = s.width;
    options.height = s.height;
    UiGame ui(LayoutScene(), options);
    ASSERT_TRUE(ui.loaded());
    EXPECT_FLOAT_EQ(UiGame::Get<ui::Canvas>("Canvas").scaleFactor(), 0.5f);
    ExpectCorners(
        "Canvas",
        {{0, 0}, {0, float(s.height)}, {float(s.width), float(s.height)}, {float(s.width), 0}});
    ExpectCorners("Canvas/Centre", s.centre);
    ExpectCorners("Canvas/Stretch", s.stretch);
    ExpectCorners("Canvas/Stretch/Corner", s.corner);
    ExpectCorners("Canvas/TopLeft", s.topLeft);
    // The Transform follows the layout: the pivot's world position is in screen pixels.
    core::Vector3 centre = UiGame::Object("Canvas/Centre").transform().position();
    EXPECT_NEAR(centre.x, (s.centre[0].x + s.centre[2].x) / 2, 1e-3f);
    EXPECT_NEAR(centre.y, (s.centre[0].y + s.centre[2].y) / 2, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    PortraitAndLandscape, LayoutOnScreen,
    ::testing::Values(ScreenCase{540,
                                 960,
                                 {{220, 505}, {220, 655}, {420, 655}, {420, 505}},
                                 {{25, 25}, {25, 935}, {515, 935}, {515, 25}},
                                 {{410, 30}, {410, 80}, {510, 80}, {510, 30}},
                                 {{10, 890}, {10, 940}, {110, 940}, {110, 890}}},
                      ScreenCase{960,
                                 540,
                                 {{430, 295}, {430, 445}, {630, 445}, {630, 295}},
                                 {{25, 25}, {25, 515}, {935, 515}, {935, 25}},
                                 {{830, 30}, {830, 80}, {930, 80}, {930, 30}},
                                 {{10, 470}, {10, 520}, {110, 520}, {110, 470}}}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST(CanvasScale, BlendsWidthAndHeightMatch) {
    struct Case {
        int width, height;
        float match, scale;
    } cases[] = {{540, 960, 0, 0.5f},          {540, 960, 1, 0.5f},    {960, 540, 0, 960.0f / 1080},
                 {960, 540, 1, 540.0f / 1920}, {960, 540, 0.5f, 0.5f}, {1080, 1920, 0.3f, 1}};
    UiGame ui(core::Json::array({CanvasNode("Canvas", core::Json::array())}));
    auto& canvas = UiGame::Get<ui::Canvas>("Canvas");
    for (const Case& c : cases) {
        core::Screen::SetSize(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

TEST(LayoutChange, RaisedOnceForEachNewSize) {
    UiGame ui(core::Json::array({CanvasNode(
        "Canvas",
        {StretchedNode("Backdrop", {ProbeComponent("backdrop")}),
         CentredNode("Panel", {0, 0}, {400, 400}, {ProbeComponent("panel")},
                     {StretchedNode("Fill", {ProbeComponent("fill")}),
                      CentredNode("Fixed", {0, 0}, {100, 100}, {ProbeComponent("fixed")})})})}));
    ASSERT_TRUE(ui.loaded());
    auto count = [](const std::string& path) { return UiGame::Get<Probe>(path).layoutChanges; };
    // Every rectangle is announced once when it first appears.
    EXPECT_EQ(count("Canvas/Panel"), 1);
    EXPECT_EQ(count("Canvas/Panel/Fixed"), 1);

    auto& panel = UiGame::Get<ui::RectTransform>("Canvas/Panel");
    panel.SetSizeDelta({600, 400});
    EXPECT_EQ(count("Canvas/Panel"), 2);  // at once, from the setter
    EXPECT_EQ(count("Canvas/Panel/Fill"), 2);
    EXPECT_EQ(count("Canvas/Panel/Fixed"), 1);
    ui.Frames(2);
    panel.SetSizeDelta({600, 400});
    EXPECT_EQ(count("Canvas/Panel"), 2);

    // A field written by name (as an animation does) is noticed by the next layout pass, once.
    core::LoadContext byName("test");
    panel.classInfo().FindField("sizeDelta")->read(&panel, core::Json::array({600, 500}), byName);
    ui.Frames(2);
    EXPECT_EQ(count("Canvas/Panel"), 3);
    EXPECT_EQ(count("Canvas/Panel/Fill"), 3);

    // Turning the phone resizes the canvas and what stretches with it.
    core::Screen::SetSize(960, 540);
    ui.Frames(2);
    EXPECT_EQ(count("Canvas/Backdrop"), 2);
    EXPECT_EQ(count("Canvas/Panel"), 3);
}

TEST(SafeArea, NotchOptionShrinksAPanelFittedToIt) {
    core::EngineOptions options;
    options.notch = true;
    core::Log::StartCapture();
    UiGame ui(core::Json::array({CanvasNode(
                  "Canvas",
                  {StretchedNode("Safe", {{{"type", "FitSafeArea"}}, ProbeComponent("safe")})})}),
              options);
    std::string log = core::Log::StopCapture();
    ASSERT_TRUE(ui.loaded());
    core::Rect safe = core::Screen::safeArea;
    EXPECT_FLOAT_EQ(safe.x, 0);
    EXPECT_FLOAT_EQ(safe.width, 540);
    EXPECT_GT(safe.y, 0);
    EXPECT_LT(safe.y + safe.height, 960);
    // Full width; only the insets at the top and bottom are left out.
    ExpectCorners(
        "Canvas/Safe",
        {{0, safe.y}, {0, safe.y + safe.height}, {540, safe.y + safe.height}, {540, safe.y}});
    EXPECT_EQ(log.find("layout changes keep resizing"), std::string::npos) << log;
}

TEST(RectTransform, TakesUpPositionsSetOnTheTransform) {
    UiGame ui(LayoutScene());
    ASSERT_TRUE(ui.loaded());
    auto& centre = UiGame::Get<ui::RectTransform>("Canvas/Centre");
    // A mover places elements by world position; the layout keeps them there.
    centre.transform().SetPosition({100, 100, 0});
    ui.Frames(1);
    EXPECT_NEAR(centre.anchoredPosition().x, (100 - 270) / 0.5f, 1e-3f);
    EXPECT_NEAR(centre.anchoredPosition().y, (100 - 480) / 0.5f, 1e-3f);
    EXPECT_NEAR(centre.transform().position().x, 100, 1e-3f);

    centre.SetAnchoredPosition({0, 0});
    EXPECT_NEAR(centre.transform().position().x, 270, 1e-3f);
    EXPECT_NEAR(centre.transform().position().y, 480, 1e-3f);

    // Moving to another parent with the world pose kept does not jump.
    auto& topLeft = UiGame::Get<ui::RectTransform>("Canvas/TopLeft");
    topLeft.transform().SetParent(&UiGame::Object("Canvas/Stretch").transform(), true);
    ui.Frames(1);
    ExpectCorners("Canvas/Stretch/TopLeft", {{10, 890}, {10, 940}, {110, 940}, {110, 890}});
    // Anchored to the parent's top-left corner, which lies 25 pixels in from the screen's.
    EXPECT_NEAR(topLeft.anchoredPosition().x, (10 - 25) / 0.5f, 1e-3f);
    EXPECT_NEAR(topLeft.anchoredPosition().y, (940 - 935) / 0.5f, 1e-3f);

    // Moving with the local pose kept lays the rectangle out against its new parent:
    // the corner's bottom-right sits 5 pixels in from the bottom-right of TopLeft.
    auto& corner = UiGame::Get<ui::RectTransform>("Canvas/Stretch/Corner");
    corner.transform().SetParent(&topLeft.transform(), false);
    ui.Frames(1);
    EXPECT_EQ(corner.anchoredPosition(), Vector2(-10, 10));
    ExpectCorners("Canvas/Stretch/TopLeft/Corner", {{5, 895}, {5, 945}, {105, 945}, {105, 895}});
}
