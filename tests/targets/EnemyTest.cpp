// Enemy bodies going down: banners by hit and collider name, the ragdoll that
// takes over the pose (and the head swap), carried bombs, civilians, and the
// banner rules of the kill effects.
#include <set>

#include "tests/targets/TargetsFixture.h"

namespace targets_test {
namespace {

Json ColliderNode(const char* type, float size) {
    if (std::string(type) == "SphereCollider") return {{"type", type}, {"radius", size}};
    return {{"type", type}, {"size", {size, size, size}}};
}

// A small character: root, "Body", then the hip with spine, head and head top,
// and, for a carrier, a bomb in its right hand.
Json Character(const char* name, bool carrier) {
    // The nodes are built from the innermost outwards because nesting a Json value copies it: a
    // child changed after its parent took it would not show up there. Positions are relative to
    // the parent, so the heights add up: hips 0.95, spine 1.25, head 1.6, head top 1.75.
    Json head = {{"name", "mixamorig:Head"},
                 {"position", {0, 0.35, 0}},
                 {"components", core::Json::array({ColliderNode("SphereCollider", 0.12f)})},
                 {"children",
                  {{{"name", "mixamorig:HeadTop_End"},
                    {"position", {0, 0.15, 0}},
                    {"components", core::Json::array({ColliderNode("SphereCollider", 0.05f)})}}}}};
    Json spine = {{"name", "mixamorig:Spine"},
                  {"position", {0, 0.3, 0}},
                  {"components", core::Json::array({ColliderNode("BoxCollider", 0.3f)})},
                  {"children", core::Json::array({head})}};
    Json hips = {{"name", "mixamorig:Hips"},
                 {"position", {0, 0.95, 0}},
                 {"components", core::Json::array({ColliderNode("BoxCollider", 0.3f)})},
                 {"children", core::Json::array({spine})}};
    // The bomb node has a mesh collider and no body or dynamic object of its own. The template's
    // one Rigidbody is on the root, so a hit on the bomb is handled there and told apart by the
    // collider's transform.
    if (carrier)
        hips["children"].push_back(
            {{"name", "mixamorig:RightHand"},
             {"position", {0.45, 0.3, 0}},
             {"children",
              {{{"name", "Bomb"},
                {"components",
                 {{{"type", "MeshCollider"}, {"mesh", "Sphere"}, {"size", {0.3, 0.3, 0.3}}}}}}}}});
    // The order of the children matters: "Body" comes first and the hip second, the same as in the
    // ragdoll, where the tests fetch the hip with GetChild(1).
    return {{"name", name},
            {"components",
             {{{"type", "Rigidbody"}, {"isKinematic", true}},
              {{"type", "EnemyMovment"}, {"hasBomb", carrier}},
              {{"type", "EnemyBody"}},
              {{"type", "DestroyOnHit"}}}},
            {"children", {{{"name", "Body"}}, hips}}};
}

// The ragdoll: the same bones with bodies and joints, on the ragdoll layer.
Json Ragdoll(const char* name) {
    // Builds one ragdoll bone. The joint names its connected body by the full path from the
    // ragdoll's root, such as "EnemyRagDoll/mixamorig:Hips". A null path means no joint, which is
    // how the hip becomes the free root of the chain.
    auto bone = [](const char* bone, Vector3 at, Json collider, const char* parentPath) {
        Json node = {{"name", bone},
                     {"layer", "Ragdoll"},
                     {"position", {at.x, at.y, at.z}},
                     {"components", {collider, {{"type", "Rigidbody"}, {"mass", 2}}}}};
        if (parentPath)
            node["components"].push_back(
                {{"type", "CharacterJoint"}, {"connectedBody", parentPath}});
        return node;
    };
    const std::string root = name;
    // The temporary path string lives until the end of this statement, and by then bone() has
    // copied it into the Json, so passing its c_str() is fine.
    Json top = bone("mixamorig:HeadTop_End", {0, 0.15f, 0}, ColliderNode("SphereCollider", 0.05f),
                    (root + "/mixamorig:Hips/mixamorig:Spine/mixamorig:Head").c_str());
    Json head = bone("mixamorig:Head", {0, 0.35f, 0}, ColliderNode("SphereCollider", 0.12f),
                     (root + "/mixamorig:Hips/mixamorig:Spine").c_str());
    // The child must be attached before the spine takes its copy of the head.
    head["children"] = core::Json::array({top});
    Json spine = bone("mixamorig:Spine", {0, 0.3f, 0}, ColliderNode("BoxCollider", 0.3f),
                      (root + "/mixamorig:Hips").c_str());
    spine["children"] = core::Json::array({head});
    Json hips = bone("mixamorig:Hips", {0, 0.95f, 0}, ColliderNode("BoxCollider", 0.3f), nullptr);
    hips["children"] = core::Json::array({spine});
    return {{"name", name},
            {"components", {{{"type", "EnemyRagDoll"}, {"setMaterial", {{"color", "#aa2222"}}}}}},
            {"children", {{{"name", "Body"}}, hips}}};
}

// Two pieces set 0.1 to either side of the middle. The tests recognise a burst by the
// CustomParticles component on the root.
Json Debris() {
    return {{"name", "Debris"},
            {"components", {{{"type", "CustomParticles"}}}},
            {"children",
             {{{"name", "Piece"},
               {"position", {0.1, 0, 0}},
               {"components", {{{"type", "MeshRenderer"}}}}},
              {{"name", "Piece"}, {"position", {-0.1, 0, 0}}}}}};
}

class Enemies : public TargetsFixture {
protected:
    // The templates are written before any test spawns a character, because the debris and blast
    // are loaded along with the characters. There is a debris file for each bone that has a
    // collider; the right hand has none and needs no file. The ground is what a dropped bomb lands
    // on.
    void SetUp() override {
        TargetsFixture::SetUp();
        game.WriteJsonAsset("Test/Enemy", Character("Enemy", false));
        game.WriteJsonAsset("Test/Carrier", Character("Carrier", true));
        game.WriteJsonAsset("EnemyRagDoll", Ragdoll("EnemyRagDoll"));
        game.WriteJsonAsset("ZombieRagDoll", Ragdoll("ZombieRagDoll"));
        for (const char* bone :
             {"mixamorig_Hips", "mixamorig_Spine", "mixamorig_Head", "mixamorig_HeadTop_End"})
            game.WriteJsonAsset(bone, Debris());
        game.WriteJsonAsset("Blast",
                            {{"name", "Blast"}, {"components", {{{"type", "BombEffect"}}}}});
        Ground();
        flow = LevelFlow();
        master = Banners();
    }

    // One character of the template at x, with its movement script, body and
    // collision hits; a civilian when asked.
    EnemyBody* Spawn(const char* path, float x, bool civilian = false) {
        // The civilian flag is set after instantiating but before the next step, so the first
        // frame already sees it. Hold the result in a Ref when the character may be destroyed
        // during the test: the Ref then tests false, while a plain pointer would dangle.
        GameObject* o =
            Assets::Instantiate(Assets::LoadTemplate(path), {x, 0, 0}, Quaternion(1, 0, 0, 0));
        auto* body = o->GetComponent<EnemyBody>();
        body->IsSivilian = civilian;
        return body;
    }
    // What the arrow does on arrival: the dynamic object on the hit body's object
    // takes the hit, with the transform of the collider the ray met.
    static void Shoot(EnemyBody& enemy, const char* bonePath) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test carries
        // on without the hit having landed.
        Transform* bone = enemy.transform().Find(bonePath);
        ASSERT_NE(bone, nullptr) << bonePath;
        // The body is looked up from the collider, so any part of a character leads to the root's
        // dynamic object. A collider without a body falls back to its own object.
        Rigidbody* body = bone->GetComponent<core::Collider>()->attachedRigidbody();
        auto* target =
            (body ? body->gameObject() : bone->gameObject()).GetComponent<DynamicObject>();
        ASSERT_NE(target, nullptr) << bonePath << " has no dynamic object";
        target->ApplyHit(bone->position(), bone, HitType::Bullet, {0, 0, -4000});
    }
    static EnemyRagDoll* ShownRagdoll() { return GameObject::FindObjectOfType<EnemyRagDoll>(); }

    GamePlayManager* flow = nullptr;
    KillEffectMaster* master = nullptr;
};

// Each row shoots one collider and follows the result from the hit, through the character's
// removal, to the end of the ragdoll and banner.
TEST_F(Enemies, HeadShotIsTheExactHeadColliderAndTheRagdollSwapsAnyHeadBone) {
    struct Shot {
        const char* bone;
        int banner;
        const char* ragdollBone;  // the ragdoll's bone that is copied, or null
    };
    // The middle row is the edge case: the head top sits on the head but counts as a body shot,
    // although its ragdoll bone is still swapped.
    const Shot shots[] = {
        {"mixamorig:Hips/mixamorig:Spine/mixamorig:Head", KillEffectMaster::kHeadShot,
         "mixamorig:Head"},
        {"mixamorig:Hips/mixamorig:Spine/mixamorig:Head/mixamorig:HeadTop_End",
         KillEffectMaster::kBodyShot, "mixamorig:HeadTop_End"},
        {"mixamorig:Hips/mixamorig:Spine", KillEffectMaster::kBodyShot, nullptr},
    };
    Spawn("Test/Enemy", 30);  // a standing target, so no shot wins the level
    float x = 0;
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.bone);
        Ref<EnemyBody> enemy = Spawn("Test/Enemy", x);
        Steps(1);
        // Sounds add up over the rows, so the count before the shots is subtracted. Both hits are
        // heard, hence 2, yet they leave a single ragdoll and a single burst.
        const int bodyShots = TimesHeard("bodyShot");
        Shoot(*enemy, shot.bone);
        Shoot(*enemy, shot.bone);  // a second hit in the same frame changes nothing more
        EXPECT_EQ(TimesHeard("bodyShot") - bodyShots, 2);
        EXPECT_FALSE(enemy->isActive);
        EXPECT_EQ(ShownBanner(), shot.banner);
        EXPECT_EQ(master->allEffect[0]->playHeadShot, shot.banner == KillEffectMaster::kHeadShot);

        EnemyRagDoll* ragdoll = ShownRagdoll();
        ASSERT_NE(ragdoll, nullptr);
        EXPECT_EQ(ragdoll->gameObject().name, "EnemyRagDoll");
        Transform* hip = ragdoll->transform().GetChild(1);
        // The hip stands at height 0.95 in both templates, so a ragdoll that took over the pose
        // has its hip at exactly (x, 0.95, 0). This is checked before any step, while physics has
        // not moved it yet.
        EXPECT_NEAR(glm::distance(hip->position(), Vector3(x, 0.95f, 0)), 0, 1e-4f)
            << "it took over the pose";
        EXPECT_EQ(GameObject::FindObjectsOfType<CustomParticles>().size(), 1u)
            << "the hit bone bursts";
        Steps(1);
        EXPECT_FALSE(enemy) << "the character is gone at the end of the frame";
        // After a swap two transforms share the bone's name. The one under a parent scaled to zero
        // is the ragdoll's own and must have lost its joint and body; the other is the loose copy
        // and must still have a body. The null check comes first, as a null name can't be compared
        // with a string.
        int copies = 0;
        for (Transform* t : ragdoll->GetComponentsInChildren<Transform>()) {
            if (!shot.ragdollBone || t->gameObject().name != shot.ragdollBone) continue;
            ++copies;
            if (t->parent()->localScale() == Vector3(0, 0, 0)) {
                EXPECT_EQ(t->GetComponent<CharacterJoint>(), nullptr) << "the shrunk head lets go";
                EXPECT_EQ(t->GetComponent<Rigidbody>(), nullptr);
            } else {
                EXPECT_NE(t->GetComponent<Rigidbody>(), nullptr) << "the pushed copy";
            }
        }
        EXPECT_EQ(copies, shot.ragdollBone ? 2 : 0) << "the pushed copy and the ragdoll's own";
        // 2.1 s outlasts both the ragdoll's 2 s and the banner's 1 s, so the next row starts
        // without leftovers from this one.
        Seconds(2.1f);
        EXPECT_EQ(ShownRagdoll(), nullptr) << "the ragdoll goes 2 s later";
        EXPECT_EQ(ShownBanner(), -1) << "the banner shows for one second";
        x += 3;
    }
    EXPECT_GE(TimesHeard("HeadShot"), 1) << "half a second into the head-shot banner";
    EXPECT_FALSE(flow->isGameOver);
}

TEST_F(Enemies, ABulletOnTheCarriedBombSetsItOffWhileAHitElsewhereDropsIt) {
    Spawn("Test/Enemy", 30);
    // On the bomb: the carrier is not harmed by the hit, its bomb's blast puts it down.
    Ref<EnemyBody> onBomb = Spawn("Test/Carrier", 0);
    Steps(1);
    // The hit sets off the blast at once, but the carrier is still active until the next step,
    // when the blast acts. That is why the checks stand on both sides of Steps(1).
    Shoot(*onBomb, "mixamorig:Hips/mixamorig:RightHand/Bomb");
    EXPECT_TRUE(onBomb->isActive);
    EXPECT_EQ(TimesHeard("blast"), 1);
    EXPECT_EQ(ShownBanner(), -1);
    Steps(1);
    EXPECT_FALSE(onBomb) << "the blast reached it through its body parts";
    EXPECT_EQ(ShownBanner(), -1) << "a blast kill shows no banner";

    // Elsewhere: the carrier goes down and its bomb falls, exploding when it lands.
    Seconds(2);
    // Two seconds have passed and the new carrier stands 10 away, so the first half's remains
    // don't mix with it. The blast count is taken again because it keeps growing over the test.
    Ref<EnemyBody> elsewhere = Spawn("Test/Carrier", 10);
    Steps(1);
    const int blasts = TimesHeard("blast");
    Shoot(*elsewhere, "mixamorig:Hips/mixamorig:Spine");
    EXPECT_FALSE(elsewhere->isActive);
    EXPECT_EQ(ShownBanner(), KillEffectMaster::kBodyShot);
    // The template gives its bomb just a collider, so the Bomb component found here was added
    // while running. The bomb must have no parent by now, or it would be destroyed along with the
    // carrier at the end of the frame.
    Ref<Bomb> dropped = GameObject::FindObjectOfType<Bomb>();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->transform().parent(), nullptr);
    EXPECT_TRUE(dropped->alwaysAlive);
    EXPECT_FALSE(dropped->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FLOAT_EQ(dropped->GetComponent<Rigidbody>()->mass(), 20);
    EXPECT_EQ(TimesHeard("blast"), blasts);
    // The bomb starts at a height of 0.95 + 0.3 = 1.25. A fall that far takes about half a second
    // at 9.81 m/s², so one second leaves time to land and go off.
    Seconds(1);
    EXPECT_FALSE(dropped) << "it went off on landing";
    EXPECT_EQ(TimesHeard("blast"), blasts + 1);
}

// What a hit brings out (debris of the hit bone, a carried bomb's blast) is
// loaded with the characters: gone from the folder afterwards, it still comes.
TEST_F(Enemies, AHitReadsNoTemplateFile) {
    Spawn("Test/Enemy", 30);
    Ref<EnemyBody> enemy = Spawn("Test/Enemy", 0);
    Ref<EnemyBody> carrier = Spawn("Test/Carrier", 10);
    Steps(1);
    // Removing the files comes after the step, once spawning has had its chance to load them.
    // remove returns false for a file that wasn't there, so the ASSERT also proves that the test
    // took something away.
    for (const char* file : {"mixamorig_Head", "mixamorig_Spine", "Blast"})
        ASSERT_TRUE(std::filesystem::remove(Assets::FileOf(file)));
    // A template read from here on would fail and leave a message, so the empty log at the end
    // shows that both hits worked from what was already loaded.
    core::Log::StartCapture();
    Shoot(*enemy, "mixamorig:Hips/mixamorig:Spine/mixamorig:Head");
    EXPECT_EQ(GameObject::FindObjectsOfType<CustomParticles>().size(), 1u) << "the hit bone bursts";
    const int blasts = TimesHeard("blast");
    Shoot(*carrier, "mixamorig:Hips/mixamorig:RightHand/Bomb");
    EXPECT_EQ(TimesHeard("blast"), blasts + 1);
    EXPECT_EQ(core::Log::StopCapture(), "");
}

TEST_F(Enemies, ABlastDownsEnemiesWithoutABannerButACivilianStillLosesTheLevel) {
    struct Case {
        bool civilian;
        int banner;
        bool lost;
        const char* ragdoll;
    };
    // The civilian case has to come last: it ends the level and shows a final banner, after which
    // no other banner appears and isGameOver could not be expected to be false.
    for (const Case& c : {Case{false, -1, false, "EnemyRagDoll"},
                          Case{true, KillEffectMaster::kCivilianKilled, true, "ZombieRagDoll"}}) {
        SCOPED_TRACE(c.civilian ? "civilian" : "enemy");
        // The enemy at 30 is out of the blast's reach and keeps the level from being won when the
        // victim falls.
        Ref<EnemyBody> standing = Spawn("Test/Enemy", 30);
        Ref<EnemyBody> victim = Spawn("Test/Enemy", 0, c.civilian);
        // The bomb stands 1 away from the victim and is assembled by hand, so it must be given the
        // blast template itself. The hit is then applied to it directly, without Shoot, which
        // works on characters.
        GameObject* bombObject = Make("Bomb", {1, 0.5f, 0});
        bombObject->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* bomb = bombObject->AddComponent<Bomb>();
        bomb->myObject.asset = Assets::LoadTemplate("Blast");
        Steps(1);
        EXPECT_EQ(master->sivilianLevel->gameObject().activeSelf(), c.civilian)
            << "the civilian intro banner";

        bomb->ApplyHit({1, 0.5f, 0}, &bombObject->transform(), HitType::Bullet, {0, 0, -4000});
        EXPECT_TRUE(victim->isActive) << "the blast acts at its own first frame";
        Steps(1);
        EXPECT_FALSE(victim);
        EXPECT_EQ(ShownBanner(), c.banner);
        EXPECT_EQ(flow->isGameOver, c.lost);
        ASSERT_NE(ShownRagdoll(), nullptr);
        EXPECT_EQ(ShownRagdoll()->gameObject().name, c.ragdoll);
        Seconds(2.1f);
        // The standing enemy is removed and one step run to carry that out, so the next case
        // begins with its own pair alone.
        Destroy(&standing->gameObject());
        Steps(1);
    }
}

TEST_F(Enemies, IntroBannersPlayOncePerScene) {
    master->Boss();
    EXPECT_TRUE(master->bossLevel->gameObject().activeSelf());
    Seconds(1.1f);
    EXPECT_FALSE(master->bossLevel->gameObject().activeSelf());
    // The boss banner has already played and timed out, so this call must leave it hidden. The
    // second Sivilian call, made while that banner is still showing, must not disturb it.
    master->Boss();
    master->Sivilian();
    master->Sivilian();
    EXPECT_FALSE(master->bossLevel->gameObject().activeSelf());
    EXPECT_TRUE(master->sivilianLevel->gameObject().activeSelf());
}

TEST_F(Enemies, ABannerTakesThePlaceOfTheOneShowingAndTheNextZoomClearsThemAll) {
    const auto shown = [](const Ref<KillEffect>& banner) {
        return banner->gameObject().activeSelf();
    };
    // Walks through the banners in pairs, each new one hiding the one before: intro, body shot,
    // head shot, miss.
    master->Sivilian();
    master->Kill(KillEffectMaster::kBodyShot);
    EXPECT_FALSE(shown(master->sivilianLevel));
    EXPECT_EQ(ShownBanner(), KillEffectMaster::kBodyShot);
    master->Kill(KillEffectMaster::kHeadShot);
    EXPECT_EQ(ShownBanner(), KillEffectMaster::kHeadShot);
    master->Missed();
    // ShownBanner gives -1 although the miss banner is up, so the intro, miss and bitten banners
    // have to be checked through their own objects.
    EXPECT_EQ(ShownBanner(), -1);
    EXPECT_TRUE(shown(master->missed));
    master->ClearForAim();
    EXPECT_FALSE(shown(master->missed));
    master->Boss();
    master->ClearForAim();
    EXPECT_FALSE(shown(master->bossLevel));

    master->Bitten();
    EXPECT_TRUE(shown(master->bitten));
    // A bite gives way to a later banner, but the civilian banner is final: the miss and the bite
    // that follow it are ignored.
    master->Kill(KillEffectMaster::kCivilianKilled);
    EXPECT_FALSE(shown(master->bitten));
    master->Missed();
    master->Bitten();
    EXPECT_FALSE(shown(master->missed) || shown(master->bitten))
        << "nothing follows a final banner";
    EXPECT_EQ(ShownBanner(), KillEffectMaster::kCivilianKilled);
}

TEST_F(Enemies, AFinalBannerEndsAllBannersAndTheWinDrawIsAmongTwoToSix) {
    std::set<int> drawn;
    // The win banner is drawn at random, so many rounds are needed to see every value. With equal
    // odds among five, the chance that a given one never comes up in 200 rounds is 0.8^200, about
    // 4e-20.
    for (int i = 0; i < 200; ++i) {
        // A final banner shuts its master off for good, so each round needs a new one.
        KillEffectMaster* fresh = Banners();
        fresh->Kill(KillEffectMaster::kLevelComplete);
        const int shown = ShownBanner();
        drawn.insert(shown);
        for (int later : {KillEffectMaster::kOutOfArrows, KillEffectMaster::kCivilianKilled,
                          KillEffectMaster::kHeadShot, KillEffectMaster::kBodyShot})
            fresh->Kill(later);
        EXPECT_EQ(ShownBanner(), shown) << "nothing follows a final banner";
        Destroy(&fresh->gameObject());
        // Destroying takes effect with the step below, which is why the master's list can still be
        // read here. The banners are destroyed one by one, in addition to the master's own object.
        for (auto& banner : fresh->allEffect) Destroy(&banner->gameObject());
        Steps(1);
    }
    // Comparing whole sets checks both directions: each of 2 to 6 was drawn, and nothing else was,
    // including the -1 of a round without a banner.
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4, 5, 6}));

    // A shot banner isn't final, so the loss replaces it. The win that comes after the loss must
    // not, so the first final banner decides what the player sees.
    KillEffectMaster* fresh = Banners();
    fresh->Kill(KillEffectMaster::kHeadShot);
    fresh->Kill(KillEffectMaster::kCivilianKilled);
    EXPECT_EQ(ShownBanner(), KillEffectMaster::kCivilianKilled) << "the shot banner gives way";
    fresh->Kill(KillEffectMaster::kLevelComplete);
    EXPECT_EQ(ShownBanner(), KillEffectMaster::kCivilianKilled);
}

}  // namespace
}  // namespace targets_test
