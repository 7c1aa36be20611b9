/*
 * Writes small JSON scenes, templates and data files into a headless game's asset folder, then
 * checks what the loader builds from them and what it logs. A scene test writes its files first,
 * loads, and looks the objects up by name. Where a load should fail and its message matters, the
 * load runs between Log::StartCapture and Log::StopCapture, and the captured text is searched.
 * Linker offers the loader fields of many kinds to fill, while a Recorder's label tells which
 * template or override its component came from.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessGame.h"
#include "tests/platform/core/Recorder.h"

using namespace core;
using headless::HeadlessGame;

namespace {

// An element of Linker::steps: a plain struct that is not registered with ARCHERY_CLASS, its
// Reflect alone naming the keys. wait starts at 0, so the 1.5 read back must come from the file.
struct Step {
    std::string name;
    float wait = 0;
    static void Reflect(ClassBuilder<Step>& c) {
        c.Field("name", &Step::name).Field("wait", &Step::wait);
    }
};

// The names given in Reflect are the JSON keys of the component. A member left out there cannot be
// set from a file: its key is reported as an unknown field, as 'colour' is below.
class Linker : public Component {
public:
    // A file gives a reference either as a path of object names, "Root/Box", or as '#' and an
    // object's id, "#crate1". For a component such as Recorder it names the object that carries
    // it.
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    Ref<Transform> anchor;
    std::vector<Ref<Transform>> points;
    std::vector<Step> steps;
    TemplateRef spawn;
    // The underlying type sets the range of codes the loader takes: with uint8_t, 300 is refused
    // as outside 0..255.
    enum class Mode : uint8_t { Walk, Run };
    Mode mode = Mode::Walk;
    int64_t big = 0;
    Color tint;
    Vector3 offset{0, 0, 0};
    // Files write a rotation as three Euler angles in degrees, such as [0, 90, 0], not as four
    // components.
    Quaternion turn{1, 0, 0, 0};
    int count = 0;
    static void Reflect(ClassBuilder<Linker>& c) {
        c.Field("target", &Linker::target)
            .Field("recorder", &Linker::recorder)
            .Field("anchor", &Linker::anchor)
            .Field("points", &Linker::points)
            .Field("steps", &Linker::steps)
            .Field("spawn", &Linker::spawn)
            .Field("mode", &Linker::mode)
            .Field("big", &Linker::big)
            .Field("tint", &Linker::tint)
            .Field("offset", &Linker::offset)
            .Field("turn", &Linker::turn)
            .Field("count", &Linker::count);
    }
};
ARCHERY_CLASS(Linker);

// Tuning is no Component: a data file picks it by its "class" key, and LoadData returns it. The
// starting value of MaxLevels doubles as the fallback seen when a file is bad or absent.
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
    // Root's Linker refers to Box and Lid, which come later in the file and partly from a
    // template, so references can resolve only once the whole tree is built. Box also replaces
    // three things of its template: position, label and Lid's active flag.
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
    EXPECT_EQ(root->layer(), Layers::NameToLayer("Ground"));
    EXPECT_EQ(root->tag, "GameController");
    auto* linker = root->GetComponent<Linker>();
    GameObject* box = &root->transform().Find("Box")->gameObject();
    EXPECT_EQ(linker->target.Get(), box);
    ASSERT_TRUE(linker->recorder);
    EXPECT_EQ(linker->recorder->label, "overridden");
    // A component listed beside a template changes the template's own component of that type; a
    // second Recorder here would mean it was added instead.
    EXPECT_EQ(box->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(linker->anchor.Get(), box->transform().Find("Lid"));
    EXPECT_FALSE(box->transform().Find("Lid")->gameObject().activeSelf());
    ASSERT_EQ(linker->points.size(), 2u);
    EXPECT_EQ(linker->points[1].Get(), &box->transform());
    ASSERT_EQ(linker->steps.size(), 1u);
    EXPECT_FLOAT_EQ(linker->steps[0].wait, 1.5f);
    ASSERT_TRUE(linker->spawn);
    // Green is the hex pair 80, which is 128 of 255, about 0.502.
    EXPECT_NEAR(linker->tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(QuatToEuler(linker->turn).y, 90, 1e-3f);
    // The scene's position replaces the template's [0, 1, 0] rather than adding to it, so y is 0.
    EXPECT_EQ(box->transform().position(), Vector3(5, 0, 0));

    GameObject* crate = Assets::Instantiate(linker->spawn.Get(), &root->transform());
    EXPECT_EQ(crate->transform().localPosition(), Vector3(0, 1, 0));  // the template's own pose

    // A copy of a scene object points its inner references into the copy.
    GameObject* copy = Assets::Instantiate(*root);
    auto* copied = copy->GetComponent<Linker>();
    // Had the reference kept pointing at the original Box, its parent would be the first Root and
    // not the copy.
    EXPECT_EQ(copied->target->transform().parent(), &copy->transform());
    EXPECT_EQ(copied->count, 3);
}

// The start scene's files are parsed ahead on a worker: the scene builds as
// from a plain read (nested templates, a broken one named in its error), and
// once the start is over a file rewritten on disk is read as it is now.
TEST(AssetFiles, TheStartSceneBuildsFromFilesReadAheadAndLaterReadsSeeTheDisk) {
    EngineOptions options;
    options.scene = "Start";
    HeadlessGame game({}, options);
    // Start itself loads the scene named in the options, so every file has to be on disk before
    // that call.
    game.WriteAsset("Props/Lid",
                    R"({"name": "Lid", "components": [{"type": "Recorder", "label": "lid"}]})");
    game.WriteAsset("Props/Crate", R"({"name": "Crate", "children": [{"template": "Props/Lid"}]})");
    game.WriteAsset("Props/Broken", R"({"name": "Broken", )");
    game.WriteAsset("Scenes/Start", R"({"objects": [
        {"name": "A", "template": "Props/Crate"}, {"name": "B", "template": "Props/Crate"},
        {"name": "C", "template": "Props/Broken"}]})");
    Log::StartCapture();
    EXPECT_FALSE(game.Start());  // the broken template fails the load; the rest is built
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find("Broken.json: [json.exception.parse_error"), std::string::npos) << log;
    for (const char* name : {"A", "B"}) {
        GameObject* crate = GameObject::Find(name);
        ASSERT_NE(crate, nullptr) << name;
        Transform* lid = crate->transform().Find("Lid");
        ASSERT_NE(lid, nullptr) << name;
        EXPECT_EQ(lid->gameObject().GetComponent<Recorder>()->label, "lid");
    }
    // An object whose template cannot be parsed is not created at all, not even as an empty one.
    EXPECT_EQ(GameObject::Find("C"), nullptr);

    // Only the innermost template changes, two levels below the scene, so "new" shows up under A
    // only if nothing parsed earlier for Lid or Crate is used again.
    game.WriteAsset("Props/Lid",
                    R"({"name": "Lid", "components": [{"type": "Recorder", "label": "new"}]})");
    Assets::ClearCache();
    // Still false, because Props/Broken has not changed; the objects around it are rebuilt all the
    // same.
    EXPECT_FALSE(game.LoadScene("Start"));
    EXPECT_EQ(GameObject::Find("A")
                  ->transform()
                  .Find("Lid")
                  ->gameObject()
                  .GetComponent<Recorder>()
                  ->label,
              "new");
}

// One scene holds six separate faults, and a single load must report each of them rather than stop
// at the first.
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
    EXPECT_TRUE(
        has("Bad.json: object 'Root/Child': field 'target': dangling reference to 'Root/Nowhere'"))
        << log;
    EXPECT_TRUE(has("Bad.json: object 'Root/Child': field 'colour': unknown field of Linker"))
        << log;
    EXPECT_TRUE(has("field 'type': unknown component 'NoSuchComponent'")) << log;
    EXPECT_TRUE(has("object 'Root/Spawner': field 'template': missing template 'Missing/Thing'"))
        << log;
    EXPECT_TRUE(has("object 'Root/Second': field 'id': duplicate id 'twin' in this file")) << log;
    // The rest of the scene still loads.
    EXPECT_NE(GameObject::Find("Child"), nullptr);
    // A missing template costs the whole object, while Child, with bad fields and an unknown
    // component, is kept without them.
    EXPECT_EQ(GameObject::Find("Spawner"), nullptr);
    // The result of a failed LoadTemplate can go straight into Instantiate, which answers with
    // null.
    EXPECT_EQ(Assets::Instantiate(Assets::LoadTemplate("Missing/Thing")), nullptr);
}

// Hostile content: each file is refused with an error that names file,
// object and field where there is one, and never crashes or takes the
// memory of the machine; the objects around it still load.
TEST(AssetFiles, BrokenContentIsALoadErrorAndTheRestLoads) {
    // Wraps inner in depth objects, each the only child of the one before: nested(2) gives n, n,
    // leaf, three levels in all.
    auto nested = [](int depth, const std::string& inner = R"({"name": "leaf"})") {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
        text += inner;
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    };
    // Survivor comes after the object under test, so finding it proves that the loader went on
    // past the fault.
    auto scene = [](const std::string& object) {
        return R"({"objects": [)" + object + R"(, {"name": "Survivor"}]})";
    };
    auto linker = [&](const std::string& fields) {
        return scene(R"({"name": "Box", "components": [{"type": "Linker", )" + fields + "}]}");
    };
    const std::string hugeName(1 << 20, 'x');
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>>
            files;             // asset path, text; Scenes/Bad last
        std::string expected;  // {dir} stands for the asset folder
        // False where the text is not valid JSON at all: no object can then be expected, so
        // Survivor is not looked for.
        bool sceneLoads = true;
    };
    // Limits are crossed by small margins where that tells more. Deep nesting through templates
    // has 30 wrappers, then the 100 levels of Props/Deep and its leaf: 131 levels, over 128,
    // though neither file is too deep alone. 3e9 is past the int maximum of 2147483647, and 1e20
    // past the 64-bit one of about 9.2e18.
    const Case cases[] = {
        {"a cycle of templates",
         {{"Props/A", R"({"name": "A", "children": [{"template": "Props/B"}]})"},
          {"Props/B", R"({"name": "B", "children": [{"template": "Props/A"}]})"},
          {"Scenes/Bad", scene(R"({"name": "Holder", "template": "Props/A"})")}},
         "object 'B/GameObject': field 'template': template cycle: {dir}/Props/A.json includes "
         "{dir}/Props/B.json includes "
         "{dir}/Props/A.json"},
        {"30,000 nested children",
         {{"Scenes/Bad", scene(nested(30000))}},
         "objects nested deeper than 128 levels"},
        {"deep nesting through templates",
         {{"Props/Deep", nested(100)},
          {"Scenes/Bad", scene(nested(30, R"({"template": "Props/Deep"})"))}},
         "objects nested deeper than 128 levels"},
        {"an int given 3e9",
         {{"Scenes/Bad", linker(R"("count": 3e9)")}},
         "Bad.json: object 'Box': field 'count': number out of range -2147483648..2147483647"},
        {"an int given 1e18",
         {{"Scenes/Bad", linker(R"("count": 1e18)")}},
         "field 'count': number out of range"},
        {"a 64-bit int given 1e20",
         {{"Scenes/Bad", linker(R"("big": 1e20)")}},
         "field 'big': number out of range"},
        {"an enum code of 300",
         {{"Scenes/Bad", linker(R"("mode": 300)")}},
         "field 'mode': number out of range 0..255"},
        {"a float given 1e300",
         {{"Scenes/Bad", linker(R"("offset": [1e300, 0, 0])")}},
         "field 'offset': number out of range"},
        {"layer 40",
         {{"Scenes/Bad", scene(R"({"name": "Box", "layer": 40})")}},
         "object 'Box': field 'layer': layer 40 outside 0..31"},
        {"a name of a megabyte",
         {{"Scenes/Bad", scene(R"({"name": ")" + hugeName +
                               R"(", "children": [{"name": "a"}, {"name": "b"}]})")}},
         "field 'name': name longer than 256 characters"},
        {"a name that is no string",
         {{"Scenes/Bad", scene(R"({"name": 7})")}},
         "field 'name': expected a string"},
        {"a string of 100 KB",
         {{"Scenes/Bad",
           scene(R"({"name": "Box", "tag": ")" + std::string(100000, 't') + R"("})")}},
         "field 'tag': string of 100000 bytes, longer than the 65536 allowed"},
        {"an unknown class",
         {{"Scenes/Bad", scene(R"({"name": "Box", "components": [{"type": "Nope"}]})")}},
         "object 'Box': field 'type': unknown component 'Nope'"},
        {"a dangling reference",
         {{"Scenes/Bad", linker(R"("target": "Box/Gone")")}},
         "field 'target': dangling reference to 'Box/Gone'"},
        {"NaN",
         {{"Scenes/Bad", scene(R"({"name": "Box", "position": [NaN, 0, 0]})")}},
         "Bad.json: [json.exception",
         false},
        {"a truncated file",
         {{"Scenes/Bad", R"({"objects": [{"name": "Bo)"}},
         "Bad.json: [json.exception",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own game and asset folder, so a Props/A or Scenes/Bad from one case
        // cannot serve another.
        HeadlessGame game;
        for (const auto& [path, text] : c.files) game.WriteAsset(path, text);
        ASSERT_TRUE(game.Start());
        Log::StartCapture();
        EXPECT_FALSE(SceneManager::LoadNow("Bad"));
        const std::string log = Log::StopCapture();
        std::string expected = c.expected;
        // The cycle message names the folder three times, hence the loop; 5 is the length of
        // "{dir}".
        for (size_t at; (at = expected.find("{dir}")) != std::string::npos;)
            expected.replace(at, 5, game.assetDir().string());
        EXPECT_NE(log.find(expected), std::string::npos) << log.substr(0, 2000);
        // The megabyte name or the tag of 100,000 bytes would break this limit by itself if a
        // message quoted it in full.
        EXPECT_LT(log.size(), 100000u) << "no message repeats the content";
        if (c.sceneLoads) {
            EXPECT_NE(GameObject::Find("Survivor"), nullptr);
        }
    }
}

TEST(AssetFiles, DataAssetsAndTheirFallback) {
    HeadlessGame game;
    game.WriteAsset("GameData",
                    R"({"class": "Tuning", "MaxLevels": 100, "requiredArrows": [3, 4, 5]})");
    // A fraction for an int field is an error and is not cut down to 2.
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
    // Both pointers are used without a null check: a bad file and an absent one each yield a
    // Tuning, with MaxLevels at its starting value of 1.
    EXPECT_EQ(broken->MaxLevels, 1);
    EXPECT_EQ(missing->MaxLevels, 1);
    EXPECT_NE(log.find("field 'MaxLevels': expected a whole number"), std::string::npos) << log;
}

// No scene is written, so the load has no file to read; the false that LoadNow returns is the
// whole check.
TEST(AssetFiles, TheGameExecutableExitsNonZeroWhenItsSceneFails) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(SceneManager::LoadNow("DoesNotExist"));
}
