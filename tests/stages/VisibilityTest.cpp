// Everything a stage can show (its scenery, characters and props, the bodies
// and debris that hits leave, blasts and effects) is drawn by the play view
// and by the scope: a part on a layer neither draws would simply vanish.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/headless/HeadlessGame.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "shooting/Shooting.h"

namespace {

// Template paths of the world's content: stages, characters, props, boards,
// effects, the worlds' scenery, and the ragdolls, debris and blast at the top
// of the assets.
std::vector<std::string> WorldTemplates() {
    const std::filesystem::path root = headless::GameAssets();
    std::vector<std::string> paths;
    auto add = [&](const std::filesystem::path& file) {
        if (file.extension() != ".json") return;
        core::Json json = core::Json::parse(std::ifstream(file), nullptr, false);
        if (json.is_discarded() || !json.is_object() || json.contains("class"))
            return;  // data assets
        paths.push_back(std::filesystem::relative(file, root).replace_extension().string());
    };
    for (const char* folder : {"Stages", "Characters", "Props", "Boards", "Effects"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
            add(entry.path());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Scenery"))
        add(entry.path());
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.is_regular_file() && entry.path().filename() != "ProjectSettings.json")
            add(entry.path());
    return paths;
}

void Walk(core::Transform& t, const std::function<void(core::GameObject&)>& visit) {
    visit(t.gameObject());
    for (core::Transform* child : t.children()) Walk(*child, visit);
}

bool Draws(const core::GameObject& o) {
    return o.GetComponent<render::MeshRenderer>() || o.GetComponent<render::ParticleSystem>() ||
           o.GetComponent<render::LineRenderer>();
}

}  // namespace

TEST(Visibility, BothViewsDrawEveryPartOfTheWorldsContent) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    const std::vector<std::string> paths = WorldTemplates();
    ASSERT_GT(paths.size(), 30u);
    for (const std::string& path : paths) {
        const core::Template* t = core::Assets::LoadTemplate(path);
        ASSERT_NE(t, nullptr) << path;
        core::GameObject* o = core::Assets::Instantiate(t, {0, 0, 0}, core::Quaternion(1, 0, 0, 0));
        ASSERT_NE(o, nullptr) << path;
        Walk(o->transform(), [&](core::GameObject& part) {
            if (!Draws(part)) return;
            const uint32_t layer = 1u << part.layer();
            EXPECT_TRUE(TakeScope::NormalViewMask() & layer)
                << path << ": " << core::ObjectPath(&part);
            EXPECT_TRUE(TakeScope::ScopeViewMask() & layer)
                << path << ": " << core::ObjectPath(&part);
        });
        core::Destroy(o);
        game.Frames(1);
    }
}
