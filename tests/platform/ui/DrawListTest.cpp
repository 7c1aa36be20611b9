/*
 * Builds small UI scenes in a headless game and checks the list of quads and texts that the UI
 * prepares for the renderer. Assets and the scene file are written first, then the game starts,
 * loads the scene and runs a frame, and only then is the list read. A change to a component is
 * likewise checked after one more frame. Expected positions are screen pixels with y pointing up,
 * at half the layout's units. A second test covers a scene whose sprite does not exist, which must
 * fail to load.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "tests/platform/ui/UiTestSupport.h"

namespace {

using core::Vector2;

// Points run bottom-left, bottom-right, top-right, top-left, for corners and texture coordinates
// alike.
void ExpectPoints(const std::array<Vector2, 4>& actual, const std::array<Vector2, 4>& expected,
                  const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << what << " point " << i;
    }
}

// A 64x32 picture at Pics/wide.
void WritePicture(const std::filesystem::path& assets) {
    // stbi_write_png does not create directories, so the folder has to exist first.
    std::filesystem::create_directories(assets / "Pics");
    // Four bytes a pixel, all 255, make an opaque white picture; the last argument below is the
    // row length, 64 * 4 = 256 bytes.
    std::vector<unsigned char> pixels(64 * 32 * 4, 255);
    ASSERT_TRUE(
        stbi_write_png((assets / "Pics/wide.png").c_str(), 64, 32, 4, pixels.data(), 64 * 4));
}

// Two canvases; the one drawn on top comes first in the file.
core::Json DrawScene() {
    // Front passes 1 as its last argument and Back keeps the default, so the order drawn must come
    // from that and not from the order in the file.
    return core::Json::array(
        {CanvasNode("Front",
                    {CentredNode(
                        "Badge", {0, 0}, {200, 200},
                        {{{"type", "Image"}, {"sprite", "Pics/wide"}, {"preserveAspect", true}}})},
                    1),
         CanvasNode("Back",
                    {CentredNode("Panel", {0, 0}, {400, 200}, {ImageComponent({1, 0, 0, 1})},
                                 {StretchedNode("Bar", {{{"type", "Image"},
                                                         {"imageType", "Filled"},
                                                         {"fillAmount", 0.25},
                                                         {"color", "#00ff0080"}}}),
                                  StretchedNode("Ghost", {ImageComponent({1, 1, 1, 0})}),
                                  StretchedNode("Label", {{{"type", "Text"},
                                                           {"text", "Level 3"},
                                                           {"bold", true},
                                                           {"alignment", "UpperLeft"}}})})})});
}

}  // namespace

TEST(DrawList, QuadsAndTextsInDrawingOrder) {
    headless::HeadlessGame game;
    // The picture must be there before the scene loads, since a missing sprite fails the load.
    WritePicture(game.assetDir());
    game.WriteJsonAsset("Scenes/Test", {{"objects", DrawScene()}});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.LoadScene("Test"));
    game.Frames(1);

    const ui::UIDrawList& list = ui::UISystem::Current()->DrawList();
    ASSERT_EQ(list.items.size(), 4u);  // the transparent ghost draws nothing
    // The back canvas first: the panel, then its children in order.
    const auto& panel = std::get<ui::UIQuad>(list.items[0]);
    // 400x200 units at half scale are 200x100 pixels around the screen's centre (270, 480), hence
    // x 170 to 370 and y 430 to 530.
    ExpectPoints(panel.corners, {Vector2{170, 430}, {370, 430}, {370, 530}, {170, 530}}, "panel");
    EXPECT_EQ(panel.sprite, nullptr);
    EXPECT_EQ(panel.color, (core::Color{1, 0, 0, 1}));

    const auto& bar = std::get<ui::UIQuad>(list.items[1]);
    // A quarter of the 200-pixel width is 50, so the right edge falls at 220; the texture is cut
    // at 0.25 as well, not squeezed into the bar.
    ExpectPoints(bar.corners, {Vector2{170, 430}, {220, 430}, {220, 530}, {170, 530}}, "bar");
    ExpectPoints(bar.uvs, {Vector2{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}, "bar uv");
    // The alpha byte 80 in the colour is hexadecimal, 128 of 255.
    EXPECT_NEAR(bar.color.a, 128 / 255.0f, 1e-6f);

    const auto& label = std::get<ui::UIText>(list.items[2]);
    EXPECT_EQ(label.text, "Level 3");
    EXPECT_FLOAT_EQ(label.fontSize, 20);  // 40 layout units at half scale
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(label.alignment, ui::TextAnchor::UpperLeft);
    EXPECT_EQ(label.size, Vector2(200, 100));
    // The text's own space starts at its bottom-left corner, so its full size maps to the panel's
    // top-right. The 1 makes the point homogeneous, so that the translation applies.
    glm::vec3 topRight = label.transform * glm::vec3(200, 100, 1);
    EXPECT_NEAR(topRight.x, 370, 1e-3f);
    EXPECT_NEAR(topRight.y, 530, 1e-3f);

    // The front canvas last; the picture keeps its 2:1 shape, centred in its square.
    const auto& badge = std::get<ui::UIQuad>(list.items[3]);
    // The square is 100 pixels wide; at 2:1 the picture is 50 high, which leaves 25 pixels free
    // above and below: y 455 to 505.
    ExpectPoints(badge.corners, {Vector2{220, 455}, {320, 455}, {320, 505}, {220, 505}}, "badge");
    ASSERT_NE(badge.sprite, nullptr);
    EXPECT_EQ(badge.sprite->path, "Pics/wide");
    EXPECT_EQ(badge.sprite->nativeSize(), Vector2(64, 32));
    EXPECT_EQ(badge.sprite->textureId(), -1);  // for the renderer to fill

    // A vertical fill from the top, and an empty one that draws nothing.
    auto& image = *core::GameObject::Find("Back")
                       ->transform()
                       .Find("Panel/Bar")
                       ->gameObject()
                       .GetComponent<ui::Image>();
    // The fill amount is still 0.25, so the bar keeps the top 25 of its 100 pixels, y 505 to 530,
    // and the top quarter of the texture.
    image.fillMethod = ui::Image::FillMethod::Vertical;
    image.fillOrigin = 1;
    game.Frames(1);
    const auto& fromTop = std::get<ui::UIQuad>(ui::UISystem::Current()->DrawList().items[1]);
    ExpectPoints(fromTop.corners, {Vector2{170, 505}, {370, 505}, {370, 530}, {170, 530}},
                 "from the top");
    ExpectPoints(fromTop.uvs, {Vector2{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}}, "from the top uv");
    image.fillAmount = 0;
    game.Frames(1);
    // Back to back with the first count of four, only the bar has gone; its colour is unchanged,
    // so the zero fill alone removes it.
    EXPECT_EQ(ui::UISystem::Current()->DrawList().items.size(), 3u);
}

TEST(DrawList, MissingSpriteIsALoadError) {
    headless::HeadlessGame game;
    game.WriteJsonAsset(
        "Scenes/Bad",
        {{"objects",
          {CanvasNode("Canvas", {CentredNode("Pic", {0, 0}, {10, 10},
                                             {{{"type", "Image"}, {"sprite", "Pics/none"}}})})}}});
    ASSERT_TRUE(game.Start());
    // Capturing starts once the game is running, so the text searched comes from the load. The
    // message must give the object's path, the field and the sprite.
    core::Log::StartCapture();
    EXPECT_FALSE(game.LoadScene("Bad"));
    std::string log = core::Log::StopCapture();
    EXPECT_NE(log.find("object 'Canvas/Pic': field 'sprite': missing sprite 'Pics/none'"),
              std::string::npos)
        << log;
}
