// Every label of the game's screens, at the reference layout size and in
// every language, fits its rectangle: a caption that wraps onto a second line
// or runs past the edges spills over the art around it. Hidden panels are
// measured in the language they would show in, and so are the texts the
// code puts on labels (loss reasons, the graphics row, large numbers). So
// they do with large text, which grows each label as far as its rectangle
// allows.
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

// With large text the label grows from the size it is drawn at, and still fits.
void CheckLargeText(const std::string& where, const ui::Text& text, const render::FontAtlas& font,
                    const core::Vector2& rect, Labels& all) {
    render::TextStyle large;
    large.size = static_cast<float>(text.FittedFontSize(font, 1.0f));
    large.maxSize = large.size * ui::Accessibility::kLargeTextScale;
    large.font = text.bold ? render::FontStyle::Bold : render::FontStyle::Regular;
    large.wrap = text.wrap;
    const float grown = font.GrownSize(text.text, {rect.x, rect.y}, large);
    EXPECT_GE(grown, large.size) << where;
    EXPECT_LE(grown, large.maxSize) << where;
    const glm::vec2 needed = font.Measure(text.text, grown, large.font, text.wrap ? rect.x : 0);
    EXPECT_LE(needed.y, rect.y + kSlack)
        << where << " large needs " << needed.y << " of " << rect.y << " high";
    EXPECT_LE(needed.x, rect.x + kSlack)
        << where << " large needs " << needed.x << " of " << rect.x << " wide";
    ++all.count;
    if (grown >= 1.1f * large.size) ++all.grown;
}

void CheckLabel(const std::string& scene, const ui::Text& text, const render::FontAtlas& font,
                Labels& all) {
    // The rectangle's own size: panels popping in are scaled down for a moment.
    const core::Vector2 rect = ui::RectTransform::Of(text.gameObject()).size();
    const auto style = text.bold ? render::FontStyle::Bold : render::FontStyle::Regular;
    // At the reference size and on a screen half as big, where whole pixels round differently.
    for (float scale : {1.0f, 0.5f}) {
        const float width = rect.x * scale, height = rect.y * scale;
        // A label may shrink its text a little to fit, never below its smallest share.
        const int fontSize = text.FittedFontSize(font, scale);
        const glm::vec2 size =
            font.Measure(text.text, static_cast<float>(fontSize), style, text.wrap ? width : 0);
        const std::string where = scene + ": " + core::ObjectPath(&text.gameObject()) + " \"" +
                                  text.text + "\" at scale " + std::to_string(scale);
        EXPECT_LE(size.y, height + kSlack * scale)
            << where << " needs " << size.y << " of " << height << " high";
        EXPECT_LE(size.x, width + kSlack * scale)
            << where << " needs " << size.x << " of " << width << " wide";
        const float word = text.WidestWordWidth(font, static_cast<float>(fontSize));
        EXPECT_LE(word, width) << where << " breaks a word " << word << " wide in " << width;
        if (scale == 1.0f) CheckLargeText(where, text, font, rect, all);
    }
}

// Texts the code shows on a scene's labels, at their longest.
struct CodeText {
    const char* scene;
    const char* path;
    const char* key;
    std::vector<int> numbers;
};
const std::vector<CodeText>& CodeTexts() {
    static const std::vector<CodeText> texts = {
        {"GamePlay", "Canvas/LevelFailed/Panel/BeforeMessage", "lose.civilian_shot", {}},
        {"GamePlay", "Canvas/LevelFailed/Panel/BeforeMessage", "lose.civilian_bitten", {}},
        {"GamePlay", "Canvas/Settings/Panel/Graphics/Button/Label", "graphics.medium", {}},
        {"GamePlay", "Canvas/Settings/Panel/Graphics/Button/Label", "graphics.low", {}},
        {"GamePlay", "Canvas/Home/LevelPanel/LevelDisplay", "level.number", {100}},
        {"GamePlay", "Canvas/Home/LevelPanel/WorldDisplay", "world.canyon", {}},
        {"GamePlay", "Canvas/Home/LevelPanel/WorldDisplay", "world.snow", {}},
        {"GamePlay", "Canvas/Home/LevelPanel/WorldDisplay", "world.village", {}},
        {"GamePlay", "Canvas/Home/LevelPanel/WorldDisplay", "world.harbour", {}},
        {"GamePlay", "Canvas/Home/Coins/Value", "number", {99999}},
        {"GamePlay", "Canvas/LevelComplete/Panel/AddedCoins", "coins.added", {999}},
        {"LeaderBoard", "Canvas/Templates/PlayerRow/Data/Level", "level.number", {100}},
    };
    return texts;
}

void CheckScene(const std::string& scene, const std::string& language,
                const render::FontAtlas& font, Labels& all) {
    core::EngineOptions options;
    options.width = 1080;  // the reference layout
    options.height = 1920;
    options.date = "2024-03-15";
    options.setPrefs = {"Language=" + language};
    headless::HeadlessGame game(headless::GameAssets(), options);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(core::Strings::Language(), language);
    ASSERT_TRUE(game.LoadScene(scene));
    game.Frames(2);
    int labels = 0;
    for (auto& object : core::World::Current().objects()) {
        auto* text = object->GetComponent<ui::Text>();
        if (!text) continue;
        text->Localize();  // a label not shown yet takes its language when it first shows
        if (text->text.empty()) continue;
        ++labels;
        CheckLabel(scene, *text, font, all);
    }
    EXPECT_GT(labels, 5) << scene;
    for (const CodeText& code : CodeTexts()) {
        if (code.scene != scene) continue;
        core::GameObject* object = core::GameObject::FindByPath(code.path);
        auto* text = object ? object->GetComponent<ui::Text>() : nullptr;
        if (!text) {
            ADD_FAILURE() << scene << " has no label at " << code.path;
            continue;
        }
        text->SetLocalized(code.key, code.numbers);
        CheckLabel(scene, *text, font, all);
    }
}

}  // namespace

TEST(GameTexts, EveryLabelFitsItsRectangle) {
    std::string error;
    const auto font = render::FontAtlas::LoadSystemFont(error);
    ASSERT_NE(font, nullptr) << error;
    Labels all;
    for (const char* language : {"en", "es", "de"}) {
        for (const char* scene : {"GamePlay", "Avatar", "ChestScene", "LeaderBoard"}) {
            SCOPED_TRACE(std::string(scene) + " in " + language);
            CheckScene(scene, language, *font, all);
        }
    }
    // Large text is larger for most labels, not only in name.
    EXPECT_GT(all.grown * 2, all.count)
        << all.grown << " of " << all.count << " labels grow with large text";
}
