// The shipped scenes, templates and stages hold what the game's code looks
// for: the tags, names and layers it finds things by, the sounds it plays and
// the methods its controls and clip events call.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "audio/Audio.h"
#include "motion/Motion.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/ui/UI.h"
#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

namespace fs = std::filesystem;

// Every asset file of one kind, by its path without the extension ("Stages/Stage7").
std::vector<std::string> AssetPaths(const std::function<bool(const core::Json&)>& wanted) {
    std::vector<std::string> paths;
    const fs::path root = headless::GameAssets();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        const auto json = core::Assets::ReadJson(entry.path(), error);
        // Files that cannot be read are passed over here; this is a search, not a check of the
        // files.
        if (!json || !wanted(*json)) continue;
        std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        paths.push_back(path);
    }
    // A directory is walked in no fixed order; sorting makes every run visit the assets alike.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A scene is known by its "objects" entry. Its name is what follows the first slash of the path;
// without a slash, npos + 1 wraps to 0 and the whole path is kept.
std::vector<std::string> Scenes() {
    std::vector<std::string> names;
    for (const std::string& path :
         AssetPaths([](const core::Json& j) { return j.contains("objects"); }))
        names.push_back(path.substr(path.find('/') + 1));
    return names;
}

// Anything with a name at its top level counts, so stages, props and characters all come back;
// callers narrow them down by the start of the path.
std::vector<std::string> Templates() {
    return AssetPaths([](const core::Json& j) { return j.is_object() && j.contains("name"); });
}

// Each scene loaded on its own engine, with a visit of all its objects, inactive ones too.
void ForEachScene(const std::function<void(const std::string&)>& visit) {
    for (const std::string& scene : Scenes()) {
        SCOPED_TRACE(scene);
        // A new engine for each scene, so nothing left over from one can satisfy a check on the
        // next.
        headless::HeadlessGame game(headless::GameAssets());
        ASSERT_TRUE(game.Start());
        core::Log::StartCapture();
        const bool loaded = game.LoadScene(scene);
        // Comparing with an empty text rather than testing a flag prints the message itself when
        // loading logs one.
        EXPECT_EQ(core::Log::StopCapture(), "") << "loading " << scene;
        // Ends the whole walk, not just this scene: those after it go unvisited.
        ASSERT_TRUE(loaded);
        visit(scene);
    }
}

template <class T>
std::vector<T*> All() {
    return core::GameObject::FindObjectsOfType<T>(true);
}

std::string PathOf(const core::GameObject& o) {
    return core::ObjectPath(&o);
}

// What a control's scene calls reach: a component of the target with that method, taking those
// arguments.
void ExpectCallsReachAMethod(const std::vector<ui::PersistentCall>& calls,
                             const core::GameObject& control) {
    // One component that has the method and accepts the arguments is enough. Mismatch gives an
    // empty text when they fit, so a method of the right name with other arguments does not count.
    for (const ui::PersistentCall& call : calls) {
        const core::GameObject* target = call.target.Get();
        ASSERT_TRUE(target) << PathOf(control) << " calls " << call.method << " on nothing";
        bool reached = false;
        for (const auto& component : target->components())
            if (const core::MethodInfo* m = component->classInfo().FindMethod(call.method))
                reached |= m->Mismatch(call.arguments).empty();
        EXPECT_TRUE(reached) << PathOf(control) << " calls " << call.method << " on "
                             << PathOf(*target);
    }
}

TEST(ShippedContent, EverySceneTemplateAndStageLoadsWithoutAMessage) {
    // The visit is empty because ForEachScene itself checks that loading logs nothing.
    ForEachScene([](const std::string&) {});
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    for (const std::string& path : Templates()) {
        SCOPED_TRACE(path);
        core::Log::StartCapture();
        const core::Template* t = core::Assets::LoadTemplate(path);
        // Loading alone is not enough: messages may also come from building the objects, so both
        // happen before the capture stops.
        EXPECT_TRUE(t && core::Assets::Instantiate(t));
        EXPECT_EQ(core::Log::StopCapture(), "");
    }
}

TEST(ShippedContent, EveryControlAndClipEventCallsAMethodThatIsThere) {
    ForEachScene([](const std::string&) {
        for (ui::Button* b : All<ui::Button>())
            ExpectCallsReachAMethod(b->onClick.persistentCalls, b->gameObject());
        for (ui::Slider* s : All<ui::Slider>())
            ExpectCallsReachAMethod(s->onValueChanged.persistentCalls, s->gameObject());
        for (ui::InputField* f : All<ui::InputField>()) {
            ExpectCallsReachAMethod(f->onValueChanged.persistentCalls, f->gameObject());
            ExpectCallsReachAMethod(f->onEndEdit.persistentCalls, f->gameObject());
        }
        for (ui::ActivationCalls* a : All<ui::ActivationCalls>())
            ExpectCallsReachAMethod(a->onActivate.persistentCalls, a->gameObject());
        for (anim::Animator* animator : All<anim::Animator>()) {
            const anim::AnimatorController* controller = animator->controllerAsset();
            // An animator without a controller, or a state without a clip, has no events to check.
            if (!controller) continue;
            for (size_t s = 0; s < controller->states.size(); ++s) {
                const auto& clip = controller->stateData(static_cast<int>(s)).clip;
                if (!clip) continue;
                for (const anim::ClipEvent& event : clip->events) {
                    // Only components on the animator's own object are searched. A method on a
                    // child or parent does not count as received.
                    bool received = false;
                    for (const auto& c : animator->gameObject().components())
                        received |= c->classInfo().FindMethod(event.method) != nullptr;
                    EXPECT_TRUE(received)
                        << PathOf(animator->gameObject()) << ": clip event " << event.method;
                }
            }
        }
    });
}

TEST(ShippedContent, EverySoundAComponentPlaysIsThereAndSounds) {
    // Gathered over all scenes as a set, so a sound used in several places is loaded once.
    std::set<std::string> clips;
    ForEachScene([&](const std::string&) {
        for (AudioManager* manager : All<AudioManager>()) {
            // The list must have exactly kClipCount entries and no empty one; a sound that was
            // taken out must not leave a gap.
            EXPECT_EQ(manager->allClips.size(), AudioManager::kClipCount)
                << PathOf(manager->gameObject());
            for (const auto& clip : manager->allClips) {
                EXPECT_TRUE(clip) << PathOf(manager->gameObject()) << ": an empty slot";
                if (clip) clips.insert(clip.path);
            }
        }
        for (audio::AudioSource* source : All<audio::AudioSource>())
            if (source->clip) clips.insert(source->clip.path);
        // The ambient sounds are the play scene's and have a clip to play.
        for (ZombieSound* s : All<ZombieSound>())
            EXPECT_TRUE(s->asc && s->asc->clip) << PathOf(s->gameObject());
        for (DroneSound* s : All<DroneSound>())
            EXPECT_TRUE(s->asc && s->asc->clip && s->asc->loop)
                << PathOf(s->gameObject()) << ": a looping hum";
    });
    // The loops over the ambient sounds pass when there are none, so this makes sure that both
    // were met.
    EXPECT_TRUE(clips.count("sounds/zombie") && clips.count("sounds/drone"))
        << "the ambient sounds are placed";
    for (const std::string& clip : clips) {
        const auto loaded =
            audio::AudioClip::Load((headless::GameAssets() / (clip + ".ogg")).string(), 22050);
        // Fatal, because the clip is used on the next line; the first sound that fails to load
        // ends the test.
        ASSERT_TRUE(loaded.Ok()) << clip << ": " << loaded.error;
        // A file that decodes to almost nothing would play as silence without any error.
        EXPECT_GT(loaded.clip->Duration(), 0.05) << clip;
    }
}

// Tags, names and layers the shot, the blast and the enemy bodies find things by.
TEST(ShippedContent, CharactersAndPropsCarryTheTagsNamesAndLayersTheCodeLooksFor) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    // An unknown layer comes back as a negative number.
    for (const char* layer : {"Default", "Player", "Ground", "Ragdoll", "Debris", "Scope", "UI"})
        EXPECT_GE(core::Layers::NameToLayer(layer), 0) << layer;
    const int defaultLayer = core::Layers::NameToLayer("Default");
    // A missing template gives null instead of a crash, which the callers then report with its
    // name.
    auto load = [](const std::string& path) {
        const core::Template* t = core::Assets::LoadTemplate(path);
        return t ? core::Assets::Instantiate(t) : nullptr;
    };
    for (const char* kind : {"Enemy", "BombCarrier", "Zombie", "Boss", "Civilian"}) {
        SCOPED_TRACE(kind);
        core::GameObject* o = load(std::string("Characters/") + kind);
        ASSERT_TRUE(o);
        const bool civilian = o->GetComponent<EnemyBody>()->IsSivilian;
        EXPECT_EQ(civilian, std::string(kind) == "Civilian");
        // The aim ray reports the body's object; the arrow camera and the pierce go by its tag.
        EXPECT_EQ(o->tag, civilian ? "Untagged" : "Enemy");
        // Inactive parts are included, since they may be switched on during play.
        for (core::Collider* c : o->GetComponentsInChildren<core::Collider>(true)) {
            const core::GameObject& part = c->gameObject();
            EXPECT_EQ(part.layer(), defaultLayer)
                << part.name << ": the aim ray and the blast look on Default";
            if (part.name == "Bomb") {
                EXPECT_NE(dynamic_cast<core::MeshCollider*>(c), nullptr)
                    << "the bomb is found as the mesh collider";
                EXPECT_EQ(part.tag, "Untagged") << "a dropped bomb is no enemy";
                // The bomb hangs on an enemy but carries no tag, so it must leave the loop before
                // the tag check that the body parts go through.
                continue;
            }
            EXPECT_EQ(part.tag, civilian ? "Untagged" : "Enemy") << part.name;
        }
    }
    for (const char* ragdoll : {"EnemyRagDoll", "ZombieRagDoll"}) {
        core::GameObject* o = load(ragdoll);
        ASSERT_TRUE(o);
        // The opposite of the living characters above: none of a ragdoll's colliders may lie on
        // the layer the aim ray looks at.
        for (core::Collider* c : o->GetComponentsInChildren<core::Collider>(true))
            EXPECT_NE(c->gameObject().layer(), defaultLayer)
                << ragdoll << ": the next arrow passes a ragdoll";
    }
    for (const std::string& path : Templates()) {
        if (path.rfind("Props/", 0) != 0) continue;
        core::GameObject* o = load(path);
        ASSERT_TRUE(o) << path;
        for (Balloon* b : o->GetComponentsInChildren<Balloon>(true))
            EXPECT_EQ(b->gameObject().tag, "Baloone") << path << ": an arrow goes on through it";
        for (BreakableDynamicObject* b : o->GetComponentsInChildren<BreakableDynamicObject>(true)) {
            // Glass is recognised by the debris it breaks into. The asset is tested first, as an
            // object may have none.
            const bool glass = b->myObject.asset && b->myObject.asset->path == "Props/GlassDebris";
            // Compared both ways: glass without the tag fails, and so does a tagged object that
            // breaks into something else.
            EXPECT_EQ(b->gameObject().CompareTag("Glass"), glass)
                << path << ": the tag picks the breaking sound";
        }
    }
}

// A stage may change what it places: every enemy and balloon of every shipped stage still
// carries its tag, and the play scene has the object the stage loader hides.
TEST(ShippedContent, EveryStageTagsItsEnemiesAndBalloonsAndThePlaySceneHasItsPlayArea) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.LoadScene("GamePlay"));
    EXPECT_NE(core::GameObject::FindWithTag("GameController"), nullptr);
    EXPECT_NE(render::Camera::main(), nullptr);
    for (const std::string& path : Templates()) {
        if (path.rfind("Stages/", 0) != 0) continue;
        SCOPED_TRACE(path);
        // Instantiated on its own, not played as a level, so the tags are checked as placed,
        // before any game logic has run.
        core::GameObject* stage = core::Assets::Instantiate(core::Assets::LoadTemplate(path));
        ASSERT_TRUE(stage);
        // Counts the bodies that are not civilians. A stage without any would pass the tag checks
        // with nothing tested, hence the demand for at least one.
        int enemies = 0;
        for (EnemyBody* body : stage->GetComponentsInChildren<EnemyBody>(true)) {
            EXPECT_EQ(body->gameObject().CompareTag("Enemy"), !body->IsSivilian)
                << PathOf(body->gameObject());
            enemies += !body->IsSivilian;
        }
        EXPECT_GT(enemies, 0);
        for (Balloon* b : stage->GetComponentsInChildren<Balloon>(true))
            EXPECT_EQ(b->gameObject().tag, "Baloone") << PathOf(b->gameObject());
        // The searches start at the stage's own root, so they never count another stage's objects;
        // destroying it keeps the stages from piling up in the scene.
        core::Destroy(stage);
    }
}

}  // namespace
}  // namespace shipped
