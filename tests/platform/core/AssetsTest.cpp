#include <gtest/gtest.h>

#include "platform/headless/HeadlessGame.h"
#include "tests/platform/core/Recorder.h"

using namespace core;
using headless::HeadlessGame;

namespace {

struct Step {
    std::string name;
    float wait = 0;
    static void Reflect(ClassBuilder<Step>& c) { c.Field("name", &Step::name).Field("wait", &Step::wait); }
};

class Linker : public Component {
public:
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    Ref<Transform> anchor;
    std::vector<Ref<Transform>> points;
    std::vector<Step> steps;
    TemplateRef spawn;
    Color tint;
    Vector3 offset{0, 0, 0};
    Quaternion turn{1, 0, 0, 0};
    int count = 0;
    static void Reflect(ClassBuilder<Linker>& c) {
        c.Field("target", &Linker::target)
            .Field("recorder", &Linker::recorder)
            .Field("anchor", &Linker::anchor)
            .Field("points", &Linker::points)
            .Field("steps", &Linker::steps)
            .Field("spawn", &Linker::spawn)
            .Field("tint", &Linker::tint)
            .Field("offset", &Linker::offset)
            .Field("turn", &Linker::turn)
            .Field("count", &Linker::count);
    }
};
ARCHERY_CLASS(Linker);

struct Tuning {
    int MaxLevels = 1;
    std::vector<int> requiredArrows;
    static void Reflect(ClassBuilder<Tuning>& c) {
        c.Field("MaxLevels", &Tuning::MaxLevels).Field("requiredArrows", &Tuning::requiredArrows);
    }
};
ARCHERY_CLASS(Tuning);

}  // namespace

TEST(AssetFiles, FieldsReferencesNestedTemplatesAndOverrides) {
    HeadlessGame game;
    game.WriteAsset("Props/Crate", R"({"name": "Crate", "position": [0, 1, 0],
        "components": [{"type": "Recorder", "label": "crate"}],
        "children": [{"name": "Lid", "position": [0, 0.5, 0]}]})");
    game.WriteAsset("Scenes/Test", R"({"objects": [
        {"name": "Root", "id": "root", "layer": "Ground", "tag": "GameController",
         "components": [{"type": "Linker", "target": "Root/Box", "recorder": "#crate1", "anchor": "Root/Box/Lid",
                         "points": ["Root", "Root/Box"], "steps": [{"name": "walk", "wait": 1.5}],
                         "spawn": "Props/Crate", "tint": "#ff8000", "offset": [1, 2, 3], "turn": [0, 90, 0],
                         "count": 3}],
         "children": [
           {"name": "Box", "id": "crate1", "template": "Props/Crate", "position": [5, 0, 0],
            "components": [{"type": "Recorder", "label": "overridden"}],
            "overrides": {"Lid": {"active": false}}}
         ]}
      ]})");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.LoadScene("Test"));
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer, Layers::NameToLayer("Ground"));
    EXPECT_EQ(root->tag, "GameController");
    auto* linker = root->GetComponent<Linker>();
    GameObject* box = &root->transform().Find("Box")->gameObject();
    EXPECT_EQ(linker->target.Get(), box);
    ASSERT_TRUE(linker->recorder);
    EXPECT_EQ(linker->recorder->label, "overridden");
    EXPECT_EQ(box->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(linker->anchor.Get(), box->transform().Find("Lid"));
    EXPECT_FALSE(box->transform().Find("Lid")->gameObject().activeSelf());
    ASSERT_EQ(linker->points.size(), 2u);
    EXPECT_EQ(linker->points[1].Get(), &box->transform());
    ASSERT_EQ(linker->steps.size(), 1u);
    EXPECT_FLOAT_EQ(linker->steps[0].wait, 1.5f);
    ASSERT_TRUE(linker->spawn);
    EXPECT_NEAR(linker->tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(QuatToEuler(linker->turn).y, 90, 1e-3f);
    EXPECT_EQ(box->transform().position(), Vector3(5, 0, 0));

    GameObject* crate = Assets::Instantiate(linker->spawn.Get(), &root->transform());
    EXPECT_EQ(crate->transform().localPosition(), Vector3(0, 1, 0));  // the template's own pose

    // A copy of a scene object points its inner references into the copy.
    GameObject* copy = Assets::Instantiate(*root);
    auto* copied = copy->GetComponent<Linker>();
    EXPECT_EQ(copied->target->transform().parent(), &copy->transform());
    EXPECT_EQ(copied->count, 3);
}

TEST(AssetFiles, ErrorsNameTheFileTheObjectAndTheField) {
    HeadlessGame game;
    game.WriteAsset("Scenes/Bad", R"({"objects": [
        {"name": "Root", "children": [
          {"name": "Child", "components": [
             {"type": "Linker", "count": "three", "target": "Root/Nowhere", "colour": 1},
             {"type": "NoSuchComponent"}]},
          {"name": "Spawner", "template": "Missing/Thing"},
          {"name": "First", "id": "twin"}, {"name": "Second", "id": "twin"}
        ]}]})");
    ASSERT_TRUE(game.Start());
    Log::StartCapture();
    std::vector<std::string> errors;
    EXPECT_FALSE(SceneManager::LoadNow("Bad", &errors));
    std::string log = Log::StopCapture();
    auto has = [&](const std::string& text) { return log.find(text) != std::string::npos; };
    EXPECT_TRUE(has("Bad.json: object 'Root/Child': field 'count': expected a number")) << log;
    EXPECT_TRUE(has("Bad.json: object 'Root/Child': field 'target': dangling reference to 'Root/Nowhere'")) << log;
    EXPECT_TRUE(has("Bad.json: object 'Root/Child': field 'colour': unknown field of Linker")) << log;
    EXPECT_TRUE(has("field 'type': unknown component 'NoSuchComponent'")) << log;
    EXPECT_TRUE(has("object 'Root/Spawner': field 'template': missing template 'Missing/Thing'")) << log;
    EXPECT_TRUE(has("object 'Root/Second': field 'id': duplicate id 'twin' in this file")) << log;
    // The rest of the scene still loads.
    EXPECT_NE(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(GameObject::Find("Spawner"), nullptr);
    EXPECT_EQ(Assets::Instantiate(Assets::LoadTemplate("Missing/Thing")), nullptr);
}

TEST(AssetFiles, DataAssetsAndTheirFallback) {
    HeadlessGame game;
    game.WriteAsset("GameData", R"({"class": "Tuning", "MaxLevels": 100, "requiredArrows": [3, 4, 5]})");
    game.WriteAsset("Broken", R"({"class": "Tuning", "MaxLevels": 2.5})");
    ASSERT_TRUE(game.Start());
    auto* data = Assets::LoadData<Tuning>("GameData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->MaxLevels, 100);
    EXPECT_EQ(data->requiredArrows, (std::vector<int>{3, 4, 5}));
    Log::StartCapture();
    auto* broken = Assets::LoadData<Tuning>("Broken");
    auto* missing = Assets::LoadData<Tuning>("Nope");
    std::string log = Log::StopCapture();
    EXPECT_EQ(broken->MaxLevels, 1);
    EXPECT_EQ(missing->MaxLevels, 1);
    EXPECT_NE(log.find("field 'MaxLevels': expected a whole number"), std::string::npos) << log;
}

TEST(AssetFiles, TheGameExecutableExitsNonZeroWhenItsSceneFails) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(SceneManager::LoadNow("DoesNotExist"));
}
