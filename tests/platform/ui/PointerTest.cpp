/*
 * Checks how pointer input travels from a screen position to interface objects, and when a press
 * and release become a button click. Tests describe a scene as JSON, let UiGame load it into a
 * headless game, then feed presses, moves and releases in pixels, each with a frame of its own.
 * Probe components append "label.moment" to one static log, so comparing the log checks both who
 * was told and in which order. Building a UiGame empties that log; a test that compares twice with
 * the same game clears it in between if it wants a fresh start. Scenes with wrong onClick entries
 * are checked through the captured load log.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Screen 540x960 at scale one half. The overlay covers the screen (an
// invisible image, as the play overlay is); the panel in front is 200x200
// pixels around (270, 480), with a label that has no pointer handler; a
// second canvas can be put on top.
core::Json OverlayScene(int topCanvasOrder = -1) {
    // At scale one half the 400x400 layout units of the panel become 200x200 pixels, x 170 to 370
    // and y 380 to 580. Positions in the tests are pixels, sizes and offsets here are layout
    // units.
    core::Json objects = core::Json::array({CanvasNode(
        "Canvas",
        {StretchedNode("Overlay", {ImageComponent({1, 1, 1, 0}), ProbeComponent("overlay")}),
         CentredNode("Panel", {0, 0}, {400, 400}, {ImageComponent(), ProbeComponent("panel")},
                     {CentredNode("Label", {0, 0}, {200, 100},
                                  {{{"type", "Text"}, {"text", "Hello"}}})})})});
    // The default of -1 means no second canvas, while 0 is a real sorting order and does add one.
    // The strip's offset of 600 units is 300 pixels, so it is centred on y = 480 + 300 = 780 and
    // covers 730 to 830, clear of the panel, which ends at 580.
    if (topCanvasOrder >= 0)
        objects.push_back(CanvasNode("Top",
                                     {CentredNode("Strip", {0, 600}, {1080, 200},
                                                  {ImageComponent(), ProbeComponent("top")})},
                                     topCanvasOrder));
    return objects;
}

}  // namespace

TEST(PointerRouting, GoesToTheTopMostRectangleUnderThePointer) {
    UiGame ui(OverlayScene());
    ASSERT_TRUE(ui.loaded());
    ui.Tap(270, 480);  // the panel, in front of the overlay
    ui.Tap(270, 560);  // the label, which passes it to the panel
    ui.Tap(50, 50);    // only the overlay
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"panel.down", "panel.up", "panel.exit",
                                                    "panel.down", "panel.up", "panel.exit",
                                                    "overlay.down", "overlay.up", "overlay.exit"}));

    // Hidden or not a raycast target, the panel no longer guards the overlay.
    Probe::log.clear();
    // Both graphics have to be switched off: a label that still caught the pointer would hand the
    // press up to the panel, its parent.
    UiGame::Get<ui::Image>("Canvas/Panel").raycastTarget = false;
    UiGame::Get<ui::Text>("Canvas/Panel/Label").raycastTarget = false;
    ui.Press(270, 480);
    // The panel is hidden between press and release. The release must still reach the overlay,
    // which owns the press, and the next press finds the overlay again, this time because the
    // panel is inactive.
    UiGame::Object("Canvas/Panel").SetActive(false);
    ui.Release(270, 480);
    ui.Press(270, 480);
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"overlay.down", "overlay.up", "overlay.exit",
                                                    "overlay.down"}));
    // The last press has not been released, so the pointer still rests on the overlay.
    EXPECT_TRUE(ui::EventSystem::IsPointerOverGameObject());
}

TEST(PointerRouting, CanvasSortingOrderDecidesWhatIsOnTop) {
    // Order 1 beats the first canvas's 0 outright; order 0 is a tie. Each round builds its own
    // game, which also empties the log.
    for (int order : {1, 0}) {
        UiGame ui(OverlayScene(order));
        ASSERT_TRUE(ui.loaded());
        ui.Press(270, 780);  // the strip of the second canvas lies over the overlay here
        // Equal orders draw in the order the canvases were enabled, so the second one still wins.
        EXPECT_EQ(Probe::log, (std::vector<std::string>{"top.down"})) << "order " << order;
    }
    core::Json objects = OverlayScene(0);
    // objects[0] is the node "Canvas", and CanvasNode puts the Canvas component first in its list.
    // With 5 against 0 the first canvas now lies in front, although the second one comes later in
    // the scene.
    objects[0]["components"][0]["sortingOrder"] = 5;
    UiGame ui(objects);
    ui.Press(270, 780);
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"overlay.down"}));
}

TEST(PointerRouting, PressOwnerGetsExitOnLeavingAndTheRelease) {
    UiGame ui(OverlayScene());
    ASSERT_TRUE(ui.loaded());
    // The point is 10 pixels off the centre on both axes, so a press position taken from the
    // rectangle instead of the pointer would show up.
    ui.Press(260, 470);
    EXPECT_EQ(UiGame::Object("Canvas/Panel").GetComponent<Probe>()->lastEvent.pressPosition,
              core::Vector2(260, 470));
    ui.Move(300, 500);  // still on the panel
    // The reference is kept across the moves and the release below, so each check reads the newest
    // event this one probe recorded.
    auto& panel = UiGame::Get<Probe>("Canvas/Panel");
    EXPECT_EQ(panel.lastEvent.position, core::Vector2(260, 470));  // moves are no pointer moments
    ui.Move(20, 20);  // off the panel, onto the overlay
    // The delta counts from the previous pointer position, not from the press: (20, 20) - (300,
    // 500) = (-280, -480). Measured from the press it would be (-240, -450).
    EXPECT_EQ(panel.lastEvent.delta, core::Vector2(-280, -480));
    ui.Move(30, 30);
    // The release happens over the overlay but goes to the panel, which took the press. The panel
    // already had its exit when the pointer left, so no second one follows, and the overlay logs
    // nothing.
    ui.Release(30, 30);
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"panel.down", "panel.exit", "panel.up"}));
    EXPECT_EQ(panel.lastEvent.position, core::Vector2(30, 30));
    // The press position stays that of the press through moves and release, while position follows
    // the pointer.
    EXPECT_EQ(panel.lastEvent.pressPosition, core::Vector2(260, 470));

    // The same input still reaches readers of core::Input, and the system shows what it consumed.
    core::Input::Push({core::InputEvent::Type::PointerDown, {10, 10}, {}, {}});
    // The event was pushed straight into core::Input, so the frame has to be run by hand;
    // UiGame::Press would do both.
    ui.Frames(1);
    EXPECT_TRUE(core::Input::GetMouseButtonDown(0));
    ASSERT_EQ(ui::UISystem::Current()->frameEvents().size(), 1u);
    EXPECT_EQ(ui::UISystem::Current()->frameEvents()[0].type, core::InputEvent::Type::PointerDown);
    // Position (10, 10) lies outside the panel, so the overlay holds the press now, which also
    // shows that the earlier release let go of the panel.
    EXPECT_EQ(ui::EventSystem::pressedObject(), &UiGame::Object("Canvas/Overlay"));
}

// One press and release in pixels and the number of clicks it must give. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct ClickCase {
    const char* name;
    core::Vector2 press, release;
    bool interactable;
    int clicks;
};

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, NeedsPressAndReleaseOnAnInteractableButton) {
    const ClickCase& c = GetParam();
    // The button is 200x100 pixels around (270, 480), its label fills it.
    UiGame ui(core::Json::array({CanvasNode(
        "Canvas",
        {StretchedNode("Overlay", {ImageComponent({0, 0, 0, 0})}),
         CentredNode("Button", {0, 0}, {400, 200},
                     {ImageComponent(), {{"type", "Button"}, {"interactable", c.interactable}}},
                     {StretchedNode("Label", {{{"type", "Text"}, {"text", "Play"}}})})})}));
    ASSERT_TRUE(ui.loaded());
    int clicks = 0;
    // The listener writes to a local variable by reference, so the count belongs to this one case.
    UiGame::Get<ui::Button>("Canvas/Button").onClick.AddListener([&] { ++clicks; });
    ui.Press(c.press.x, c.press.y);
    // The move gets its own frame before the release, so a pointer that ends elsewhere has left or
    // entered the button by the time it is let go.
    ui.Move(c.release.x, c.release.y);
    ui.Release(c.release.x, c.release.y);
    EXPECT_EQ(clicks, c.clicks);
}

// The button covers x 170 to 370 and y 430 to 530. So (300, 500) is still on it after a press at
// (270, 480), while (270, 700) is on the overlay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClick,
    ::testing::Values(ClickCase{"PressAndReleaseOnIt", {270, 480}, {300, 500}, true, 1},
                      ClickCase{"ReleasedElsewhere", {270, 480}, {270, 700}, true, 0},
                      ClickCase{"PressedElsewhere", {270, 700}, {270, 480}, true, 0},
                      ClickCase{"NotInteractable", {270, 480}, {270, 480}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonClick, SceneCallsReachMethodsByNameBeforeCodeListeners) {
    // The two calls name their targets in different ways: "#manager" goes by the node's id,
    // "Canvas/Play" by its path. The second target is the button's own object, where the method
    // belongs to the probe next to it.
    UiGame ui(core::Json::array(
        {{{"name", "Manager"}, {"id", "manager"}, {"components", {ProbeComponent("manager")}}},
         CanvasNode("Canvas", {CentredNode("Play", {0, 0}, {400, 200},
                                           {ImageComponent(),
                                            {{"type", "Button"},
                                             {"onClick",
                                              {{{"target", "#manager"}, {"method", "Play"}},
                                               {{"target", "Canvas/Play"}, {"method", "Play"}}}}},
                                            ProbeComponent("button")})})}));
    ASSERT_TRUE(ui.loaded());
    auto& button = UiGame::Get<ui::Button>("Canvas/Play");
    button.onClick.AddListener([] { Probe::log.push_back("listener"); });
    Probe::log.clear();
    ui.Tap(270, 480);
    // The click runs inside the release: the Button comes before the probe in the component list,
    // so its calls and listeners are through before the probe hears "up".
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"button.down", "manager.Play", "button.Play",
                                                    "listener", "button.up", "button.exit"}));
    // Written back as it was read, so copies of the button keep their calls.
    EXPECT_EQ(core::FieldCodec<ui::UIEvent>::Write(button.onClick)[0]["target"], "Manager");
}

TEST(ButtonClick, BadSceneCallsAreLoadErrors) {
    headless::HeadlessGame game;
    // Three wrong calls in one scene: an unknown method, an unknown target and no target at all.
    // All three messages are expected from a single load, so loading must not stop at the first
    // mistake.
    game.WriteJsonAsset(
        "Scenes/Bad",
        {{"objects",
          {{{"name", "Manager"}, {"components", {ProbeComponent("m")}}},
           CanvasNode("Canvas", {CentredNode("Play", {0, 0}, {100, 100},
                                             {{{"type", "Button"},
                                               {"onClick",
                                                {{{"target", "Manager"}, {"method", "Fly"}},
                                                 {{"target", "Nowhere"}, {"method", "Play"}},
                                                 {{"method", "Play"}}}}}})})}}});
    ASSERT_TRUE(game.Start());
    // Capture begins after the start of the game, so the text searched below comes from loading
    // the scene.
    core::Log::StartCapture();
    EXPECT_FALSE(game.LoadScene("Bad"));
    std::string log = core::Log::StopCapture();
    auto has = [&](const std::string& text) { return log.find(text) != std::string::npos; };
    EXPECT_TRUE(
        has("Bad.json: object 'Canvas/Play': field 'onClick[0]': no component of 'Manager' has a "
            "method 'Fly'"))
        << log;
    EXPECT_TRUE(has("field 'onClick[1].target': dangling reference to 'Nowhere'")) << log;
    EXPECT_TRUE(has("field 'onClick[2]': a call needs a \"target\"")) << log;
}

TEST(ButtonClick, SceneCallsGiveTheirArgumentsAndCallsThatDoNotFitAreLoadErrors) {
    // Builds the same scene around different arguments, so the good and the bad cases differ in
    // nothing else.
    const auto scene = [](const core::Json& arguments) {
        return core::Json::array(
            {{{"name", "Manager"}, {"id", "manager"}, {"components", {ProbeComponent("manager")}}},
             CanvasNode("Canvas", {CentredNode("Play", {0, 0}, {400, 200},
                                               {ImageComponent(),
                                                {{"type", "Button"},
                                                 {"onClick",
                                                  {{{"target", "#manager"},
                                                    {"method", "Say"},
                                                    {"arguments", arguments}}}}}})})});
    };
    {
        UiGame ui(scene({"hello", 2}));
        ASSERT_TRUE(ui.loaded());
        Probe::log.clear();
        ui.Tap(270, 480);
        // The button carries no probe here, so the manager's line is the whole log. It shows the
        // text and the number arriving in order and with their types.
        EXPECT_EQ(Probe::log, std::vector<std::string>{"manager.Say hello 2"});
    }
    // In turn: a list that is too short, a list whose second entry has the wrong type, and a bare
    // string where a list is needed.
    const std::pair<core::Json, const char*> bad[] = {
        {{"hello"}, "'Say' on 'Manager' takes (string, int) but is given 1 argument"},
        {{"hello", "twice"},
         "'Say' on 'Manager' takes (string, int): argument 2 is not of type int"},
        {"hello", "'Say' on 'Manager' the arguments must be a list"},
    };
    for (const auto& [arguments, error] : bad) {
        SCOPED_TRACE(arguments.dump());
        headless::HeadlessGame game;
        game.WriteJsonAsset("Scenes/Bad", {{"objects", scene(arguments)}});
        ASSERT_TRUE(game.Start());
        core::Log::StartCapture();
        EXPECT_FALSE(game.LoadScene("Bad"));
        const std::string log = core::Log::StopCapture();
        EXPECT_NE(log.find(error), std::string::npos) << log;
    }
}

TEST(PointerRouting, ClicksThatHideOrDestroyTheirPanelAndLostReleases) {
    UiGame ui(core::Json::array({CanvasNode(
        "Canvas",
        {StretchedNode("Overlay", {ImageComponent({0, 0, 0, 0}), ProbeComponent("overlay")}),
         CentredNode(
             "Dialog", {0, 0}, {400, 400}, {ImageComponent()},
             {CentredNode("Close", {0, 0}, {200, 100},
                          {ImageComponent(), {{"type", "Button"}}, ProbeComponent("close")})})})}));
    ASSERT_TRUE(ui.loaded());
    auto& close = UiGame::Get<ui::Button>("Canvas/Dialog/Close");
    // The click hides the button's own parent while the release is still being handed out.
    close.onClick.AddListener([] { UiGame::Object("Canvas/Dialog").SetActive(false); });
    ui.Tap(270, 480);
    // Once hidden by its own click the button hears nothing more (the probe after the
    // button on the same object included); the next press goes behind it.
    ui.Tap(270, 480);
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"close.down", "overlay.down", "overlay.up",
                                                    "overlay.exit"}));

    UiGame::Object("Canvas/Dialog").SetActive(true);
    // Without this the old listener would hide the dialog as well, and the destroying one would no
    // longer be tested alone.
    close.onClick.RemoveAllListeners();
    close.onClick.AddListener([] { core::Destroy(&UiGame::Object("Canvas/Dialog")); });
    ui.Tap(270, 480);
    // The second tap lands where the destroyed button was. It checks that the event system keeps
    // no hold on the destroyed object; from here on `close` must not be used.
    ui.Tap(270, 480);
    EXPECT_EQ(core::GameObject::Find("Dialog"), nullptr);

    // A press whose release was lost is released before the next one begins.
    Probe::log.clear();
    ui.Press(100, 100);
    // No release comes between the two presses, so the "up" and "exit" in the log are made up by
    // the event system before it hands out the second "down".
    ui.Press(120, 120);
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"overlay.down", "overlay.up", "overlay.exit",
                                                    "overlay.down"}));
}
