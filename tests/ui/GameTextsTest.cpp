// Every label of the game's screens, at the reference layout size, fits its
// rectangle: a caption that wraps onto a second line or runs past the edges
// spills over the art around it.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessGame.h"
#include "platform/render/backend/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kSlack = 2;  // layout units of rounding

void CheckScene(const std::string& scene, const render::FontAtlas& font) {
    core::EngineOptions options;
    options.width = 1080;  // the reference layout
    options.height = 1920;
    options.date = "2024-03-15";
    headless::HeadlessGame game(headless::GameAssets(), options);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.LoadScene(scene));
    game.Frames(2);
    int labels = 0;
    for (auto& object : core::World::Current().objects()) {
        auto* text = object->GetComponent<ui::Text>();
        if (!text || text->text.empty()) continue;
        ++labels;
        // The rectangle's own size: panels popping in are scaled down for a moment.
        const core::Vector2 rect = ui::RectTransform::Of(*object).size();
        const float width = rect.x, height = rect.y;
        const auto style = text->bold ? render::FontStyle::Bold : render::FontStyle::Regular;
        const glm::vec2 size =
            font.Measure(text->text, static_cast<float>(text->fontSize), style, text->wrap ? width : 0);
        const std::string where = scene + ": " + core::ObjectPath(object.get()) + " \"" + text->text + "\"";
        EXPECT_LE(size.y, height + kSlack) << where << " needs " << size.y << " of " << height << " high";
        EXPECT_LE(size.x, width + kSlack) << where << " needs " << size.x << " of " << width << " wide";
    }
    EXPECT_GT(labels, 5) << scene;
}

}  // namespace

TEST(GameTexts, EveryLabelFitsItsRectangle) {
    std::string error;
    const auto font = render::FontAtlas::LoadSystemFont(error);
    ASSERT_NE(font, nullptr) << error;
    for (const char* scene : {"GamePlay", "Avatar", "ChestScene", "LeaderBoard"}) {
        SCOPED_TRACE(scene);
        CheckScene(scene, *font);
    }
}
