// The generated characters, ragdolls, debris and props: they load cleanly and
// have the structure the hit code relies on.
#include <functional>
#include <set>

#include "platform/ui/RectTransform.h"
#include "tests/targets/TargetsFixture.h"

namespace targets_test {
namespace {

// The game's assets, without its start scene.
class Content : public ::testing::Test {
protected:
    // Each top-level entry of the real assets is linked into the game's own asset folder, and a
    // linked folder brings its whole contents along. The links are made in the constructor, so
    // they are in place before SetUp starts the game. create_symlink throws on failure, for
    // instance when the name is already taken.
    Content() {
        for (const auto& entry : std::filesystem::directory_iterator(headless::GameAssets()))
            if (entry.path().filename() != "ProjectSettings.json")
                std::filesystem::create_symlink(entry.path(),
                                                game.assetDir() / entry.path().filename());
    }
    // The time scale is a static that outlives a single game, so it is set here, after Start,
    // instead of relying on what ran before.
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        Time::timeScale = 1;
    }
    // Instantiates an asset, failing on any load message.
    static GameObject* Load(const std::string& path) {
        // The capture spans both loading and instantiating, so a message from either step fails
        // the test. The checks are EXPECTs because a function that returns a value can't use
        // ASSERT. Null can therefore come back, and callers must test the result before using it.
        Log::StartCapture();
        const Template* t = Assets::LoadTemplate(path);
        GameObject* o = t ? Assets::Instantiate(t, {0, 0, 0}, Quaternion(1, 0, 0, 0)) : nullptr;
        EXPECT_EQ(Log::StopCapture(), "") << path;
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // Visits a parent before its children, and children in their stored order. Bones relies on
    // this: two skeletons compare equal only if their order matches as well as their names.
    static void Walk(Transform& t, const std::function<void(Transform&)>& visit) {
        visit(t);
        for (Transform* child : t.children()) Walk(*child, visit);
    }
    // Bone names below the hip, in walking order.
    static std::vector<std::string> Bones(Transform& hip) {
        // The hip itself is included when its name has the prefix. A transform without the prefix
        // is left out of the list, but the walk still goes on into its children.
        std::vector<std::string> names;
        Walk(hip, [&](Transform& t) {
            if (t.gameObject().name.find("mixamorig:") == 0) names.push_back(t.gameObject().name);
        });
        return names;
    }

    headless::HeadlessGame game;
};

const char* const kCharacters[] = {"Characters/Humanoid",    "Characters/Enemy",
                                   "Characters/BombCarrier", "Characters/Zombie",
                                   "Characters/Boss",        "Characters/Civilian"};

// The enemy ragdoll's bone list is the reference that every character's list is compared with, so
// a bone renamed, added or reordered in a character must change in the ragdoll too.
TEST_F(Content, CharactersHaveTheSkeletonAColliderPerPartAndADebrisTemplatePerHittableBone) {
    GameObject* ragdoll = Load("EnemyRagDoll");
    ASSERT_TRUE(ragdoll);
    const std::vector<std::string> ragdollBones = Bones(*ragdoll->transform().GetChild(1));
    for (const char* path : kCharacters) {
        SCOPED_TRACE(path);
        GameObject* o = Load(path);
        ASSERT_TRUE(o);
        ASSERT_NE(o->GetComponent<EnemyBody>(), nullptr);
        // The hip is taken by index, as the second child of the root, so this check must come
        // before GetChild(1). Putting another child ahead of the hip in a template breaks the
        // lookup.
        ASSERT_GE(o->transform().childCount(), 2);
        Transform& hip = *o->transform().GetChild(1);
        EXPECT_EQ(hip.gameObject().name, "mixamorig:Hips");
        EXPECT_EQ(Bones(hip), ragdollBones) << "the ragdoll pairs bones by name and order";
        EXPECT_NE(o->transform()
                      .Find("mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/"
                            "mixamorig:Neck/mixamorig:Head")
                      ->GetComponent<SphereCollider>(),
                  nullptr);
        int meshColliders = 0;
        for (core::Collider* c : o->GetComponentsInChildren<core::Collider>()) {
            const std::string& name = c->gameObject().name;
            // A mesh collider is accepted on a carried bomb and nowhere else. It skips the checks
            // below, since "Bomb" is neither a bone name nor the name of a debris template.
            if (dynamic_cast<MeshCollider*>(c)) {
                ++meshColliders;
                EXPECT_EQ(name, "Bomb");
                continue;
            }
            EXPECT_NE(name.find("mixamo"), std::string::npos) << name << ": body parts are bones";
            // The debris template's name is the bone's name with colons turned into underscores: a
            // collider on "mixamorig:Head" needs a template "mixamorig_Head" at the top of the
            // assets.
            std::string debris = name;
            std::replace(debris.begin(), debris.end(), ':', '_');
            EXPECT_TRUE(Assets::Exists(debris)) << debris;
        }
        // The count catches both a carrier that lost its bomb's collider and another character
        // that gained one.
        EXPECT_EQ(meshColliders, std::string(path) == "Characters/BombCarrier" ? 1 : 0);
        Destroy(o);
    }
}

TEST_F(Content, RagdollsHaveBodiesJointsAndTheSameBones) {
    GameObject* enemy = Load("EnemyRagDoll");
    GameObject* zombie = Load("ZombieRagDoll");
    ASSERT_TRUE(enemy && zombie);
    EXPECT_EQ(Bones(*enemy->transform().GetChild(1)), Bones(*zombie->transform().GetChild(1)));
    for (GameObject* o : {enemy, zombie}) {
        ASSERT_NE(o->GetComponent<EnemyRagDoll>(), nullptr);
        int bodies = 0, joints = 0;
        // A kinematic body would ignore forces and hang in the air, so every part has to be
        // dynamic.
        for (auto* body : o->GetComponentsInChildren<Rigidbody>()) {
            ++bodies;
            EXPECT_FALSE(body->isKinematic());
            EXPECT_EQ(body->gameObject().layer(), Layers::NameToLayer("Ragdoll"))
                << "blasts and arrows pass it";
        }
        for (auto* joint : o->GetComponentsInChildren<CharacterJoint>()) {
            ++joints;
            EXPECT_NE(joint->connectedBody(), nullptr);
        }
        EXPECT_EQ(bodies, 12);
        // The 12 bodies form one tree: 11 hang by a joint on another body, and the hip is its free
        // root.
        EXPECT_EQ(joints, bodies - 1) << "every body but the hip hangs on its parent";
    }
}

TEST_F(Content, PropsLoadWithTheirDebrisAndBalloonsHoldTheirLoads) {
    const char* const props[] = {"Props/WoodCrate",       "Props/WoodPlank",
                                 "Props/GlassPane",       "Props/StoneBlock",
                                 "Props/StonePillar",     "Props/MetalBarrel",
                                 "Props/MetalBox",        "Props/Bomb",
                                 "Props/BigBomb",         "Props/Balloon",
                                 "Props/Drone",           "Props/BalloonWithCrate",
                                 "Props/DroneWithBomb",   "Blast",
                                 "Effects/ParticleSpark", "UI/Banners"};
    float x = 0;
    for (const char* path : props) {
        SCOPED_TRACE(path);
        GameObject* o = Load(path);
        ASSERT_TRUE(o);
        // x grows before it is used, so the 16 props stand at 8, 16 and so on up to 128. They stay
        // alive after the loop, which lets the lookups by name below find them.
        o->transform().SetPosition({x += 8, 20, 0});  // apart, so nothing sets anything off
        game.Frames(1);                               // first frames prepare the debris and blasts
    }
    ASSERT_NE(GameObject::Find("GlassPane"), nullptr);
    EXPECT_EQ(GameObject::Find("GlassPane")->tag, "Glass");
    for (const char* loaded : {"BalloonWithCrate", "DroneWithBomb"}) {
        ASSERT_NE(GameObject::Find(loaded), nullptr) << loaded;
        // The carrier and what it carries are separate bodies held by a joint. The carried one
        // must be named "Load" and have its own dynamic object, so that it can take hits by
        // itself.
        auto* joint = GameObject::Find(loaded)->GetComponentInChildren<CharacterJoint>();
        ASSERT_NE(joint, nullptr) << loaded;
        ASSERT_NE(joint->connectedBody(), nullptr);
        EXPECT_EQ(joint->connectedBody()->gameObject().name, "Load");
        EXPECT_NE(joint->connectedBody()->GetComponent<DynamicObject>(), nullptr);
    }
    // The banners were the last entry loaded above, and the shared pointer has to be set by now.
    ASSERT_TRUE(KillEffectMaster::me);
    EXPECT_EQ(KillEffectMaster::me->allEffect.size(), 9u);
    EXPECT_TRUE(KillEffectMaster::me->bossLevel && KillEffectMaster::me->sivilianLevel);
    EXPECT_TRUE(KillEffectMaster::me->missed && KillEffectMaster::me->bitten);
    // Every banner lies clear of the scope's circle, 500 points around the
    // crosshair in the middle of the 1920-point canvas, where the targets are.
    for (Transform* banner : KillEffectMaster::me->transform().children()) {
        // Takes the anchored position as the banner's middle, so its inner edge lies half a height
        // closer to the crosshair. A banner 200 points high needs its middle at least 600 points
        // up or down: 600 - 100 = 500.
        const ui::RectTransform& rect = ui::RectTransform::Of(banner->gameObject());
        EXPECT_GE(std::abs(rect.anchoredPosition().y) - rect.sizeDelta().y / 2, 500)
            << banner->gameObject().name;
    }
}

}  // namespace
}  // namespace targets_test
