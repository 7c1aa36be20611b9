#include <gtest/gtest.h>

#include <cctype>

#include "tests/platform/ui/UiTestSupport.h"

namespace {

// A slider 400x40 pixels from x 70 to 470 around y 480, with a fill and a
// handle 20 pixels wide that hang from it.
core::Json SliderScene() {
    return core::Json::array({CanvasNode(
        "Canvas",
        {CentredNode(
            "Volume", {0, 0}, {800, 80},
            {ImageComponent(),
             {{"type", "Slider"}, {"fillRect", "Canvas/Volume/Fill"}, {"handleRect", "#handle"}}},
            {RectNode("Fill", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {ImageComponent()}),
             RectNode("Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0},
                      {ImageComponent()})})})});
}

// A 300x50-pixel field from x 120 to 420 around y 480, at most six characters.
core::Json FieldScene() {
    return core::Json::array({CanvasNode(
        "Canvas",
        {CentredNode("Name", {0, 0}, {600, 100},
                     {ImageComponent(),
                      {{"type", "InputField"},
                       {"characterLimit", 6},
                       {"textComponent", "Canvas/Name/Shown"},
                       {"placeholder", "Canvas/Name/Hint"}}},
                     {StretchedNode("Shown", {{{"type", "Text"}}}),
                      StretchedNode("Hint", {{{"type", "Text"}, {"text", "Your name"}}})})})});
}

}  // namespace

TEST(Slider, DragSetsTheValueAndNotifies) {
    core::Json scene = SliderScene();
    scene[0]["children"][0]["children"][1]["id"] = "handle";
    UiGame ui(scene);
    ASSERT_TRUE(ui.loaded());
    auto& slider = UiGame::Get<ui::Slider>("Canvas/Volume");
    auto& fill = UiGame::Get<ui::RectTransform>("Canvas/Volume/Fill");
    auto& handle = UiGame::Get<ui::RectTransform>("Canvas/Volume/Handle");
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    ui.Press(170, 480);  // a quarter of the way
    ui.Move(900, 480);   // past the right end
    ui.Release(900, 480);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 1);
    EXPECT_FLOAT_EQ(handle.anchorMin().x, 1);

    slider.SetValue(1);  // no change, no notification
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_NEAR(handle.transform().position().x, 270, 1e-3f);

    // Grabbing the handle off its centre does not make it jump; dragging moves it by as much.
    ui.Press(275, 480);
    EXPECT_FLOAT_EQ(slider.value, 0.5f);
    ui.Move(315, 480);
    ui.Release(315, 480);
    EXPECT_NEAR(heard.back(), 0.6f, 1e-5f);
    EXPECT_EQ(heard.size(), 3u);

    // A value written straight into the field shows without notifying.
    slider.value = 0.2f;
    ui.Frames(1);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.2f);
    EXPECT_EQ(heard.size(), 3u);

    slider.maxValue = 10;
    slider.wholeNumbers = true;
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value, 3);
    slider.interactable = false;
    ui.Tap(400, 480);
    EXPECT_FLOAT_EQ(slider.value, 3);
}

TEST(InputField, TypingBackspaceAndChangeNotification) {
    UiGame ui(FieldScene());
    ASSERT_TRUE(ui.loaded());
    auto& field = UiGame::Get<ui::InputField>("Canvas/Name");
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

    ui.Type("x");  // not focused yet
    EXPECT_EQ(field.text, "");
    ui.Tap(270, 480);
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(ui::EventSystem::textInputWanted());

    ui.Type("An");
    ui.Type("\xC3\xA9");  // é, two bytes
    ui.Key(core::KeyCode::Backspace);
    ui.Type("n\tabcdefgh");  // the tab is dropped; the limit keeps six characters
    EXPECT_EQ(field.text, "Annabc");
    EXPECT_EQ(changes, (std::vector<std::string>{"An", "An\xC3\xA9", "An", "Annabc"}));
    EXPECT_EQ(UiGame::Get<ui::Text>("Canvas/Name/Shown").text, "Annabc");
    EXPECT_FALSE(UiGame::Get<ui::Text>("Canvas/Name/Hint").enabled());

    ui.Key(core::KeyCode::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Annabc"}));
    ui.Key(core::KeyCode::Backspace);
    EXPECT_EQ(field.text, "Annabc");

    // A press anywhere else ends the edit too.
    ui.Tap(270, 480);
    ui.Tap(20, 20);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_FALSE(ui::EventSystem::textInputWanted());
}

TEST(InputField, AListenerMayRewriteTheTextItHearsAbout) {
    UiGame ui(FieldScene());
    ASSERT_TRUE(ui.loaded());
    auto& field = UiGame::Get<ui::InputField>("Canvas/Name");
    bool correcting = false;
    int heard = 0;
    // Keeps letters only; writing the text notifies again, which the guard stops.
    field.onValueChanged.AddListener([&](const std::string& t) {
        ++heard;
        if (correcting) return;
        correcting = true;
        std::string letters;
        for (char c : t)
            if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
        field.SetText(letters);
        correcting = false;
    });
    ui.Tap(270, 480);
    ui.Type("A_b!");
    EXPECT_EQ(field.text, "Ab");
    EXPECT_EQ(heard, 2);
    ui.Key(core::KeyCode::Backspace);
    ui.Key(core::KeyCode::Backspace);
    ui.Frames(1);
    EXPECT_EQ(field.text, "");
    EXPECT_TRUE(UiGame::Get<ui::Text>("Canvas/Name/Hint").enabled());
}
