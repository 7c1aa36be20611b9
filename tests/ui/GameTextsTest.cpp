// Every label of the game's screens, at the reference layout size, fits its
// rectangle: a caption that wraps onto a second line or runs past the edges
// spills over the art around it. So it does with large text, which grows
// each label as far as its rectangle allows.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessGame.h"
#include "platform/render/backend/FontAtlas.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kSlack = 2;  // layout units of rounding

struct Labels {
    int count = 0;
    int grown = 0;  // by a tenth or more with large text
};

void CheckScene(const std::string& scene, const render::FontAtlas& font, Labels& all) {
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

        render::TextStyle large;
        large.size = static_cast<float>(text->fontSize);
        large.maxSize = large.size * ui::Accessibility::kLargeTextScale;
        large.font = style;
        large.wrap = text->wrap;
        const float grown = font.GrownSize(text->text, {width, height}, large);
        EXPECT_GE(grown, large.size) << where;
        EXPECT_LE(grown, large.maxSize) << where;
        const glm::vec2 needed = font.Measure(text->text, grown, style, text->wrap ? width : 0);
        EXPECT_LE(needed.y, height + kSlack)
            << where << " large needs " << needed.y << " of " << height << " high";
        EXPECT_LE(needed.x, width + kSlack)
            << where << " large needs " << needed.x << " of " << width << " wide";
        if (grown >= 1.1f * large.size) ++all.grown;
    }
    EXPECT_GT(labels, 5) << scene;
    all.count += labels;
}

}  // namespace

TEST(GameTexts, EveryLabelFitsItsRectangle) {
    std::string error;
    const auto font = render::FontAtlas::LoadSystemFont(error);
    ASSERT_NE(font, nullptr) << error;
    Labels all;
    for (const char* scene : {"GamePlay", "Avatar", "ChestScene", "LeaderBoard"}) {
        SCOPED_TRACE(scene);
        CheckScene(scene, *font, all);
    }
    // Large text is larger for most labels, not only in name.
    EXPECT_GT(all.grown * 2, all.count)
        << all.grown << " of " << all.count << " labels grow with large text";
}
