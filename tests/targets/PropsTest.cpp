// Props that do not survive a hit: breakables and their debris, balloons
// letting go of their loads, bombs and chains of blasts.
#include "motion/DroneSound.h"
#include "tests/targets/TargetsFixture.h"

namespace targets_test {
namespace {

// Checks what becomes of props that a hit destroys: breakables leave debris, bombs leave a blast
// that can set off others, and a balloon lets go of its load. SetUp writes small debris and blast
// templates that are loaded into each prop's myObject, and Hit strikes a prop at its own centre. A
// struck prop changes at once, but its removal and the effect of a blast come with later frames,
// so the tests step between a hit and those checks.
class Props : public TargetsFixture {
protected:
    void SetUp() override {
        TargetsFixture::SetUp();
        game.WriteJsonAsset("Blast",
                            {{"name", "Blast"}, {"components", {{{"type", "BombEffect"}}}}});
        game.WriteJsonAsset("Debris/Two", {{"name", "Debris"},
                                           {"components", {{{"type", "CustomParticles"}}}},
                                           {"children",
                                            {{{"name", "Piece"}, {"position", {0.25, 0, 0}}},
                                             {{"name", "Piece"}, {"position", {-0.25, 0, 0}}}}}});
        game.WriteJsonAsset("Debris/One",
                            {{"name", "Debris"},
                             {"components", {{{"type", "CustomParticles"}}}},
                             {"children", {{{"name", "Piece"}, {"position", {0, 0, 0}}}}}});
    }

    // A bomb floating where it was put (no body: fixed scenery until hit).
    static Bomb* PlacedBomb(const Vector3& at, float effectScale = 1) {
        GameObject* o = Make("Bomb", at);
        o->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* bomb = o->AddComponent<Bomb>();
        bomb->myObject.asset = Assets::LoadTemplate("Blast");
        bomb->effectScale = effectScale;
        return bomb;
    }
    static BreakableDynamicObject* Breakable(const Vector3& at, const char* tag = "Untagged") {
        GameObject* o = Make("Plank", at);
        // The tag picks the breaking sound: Glass gives glassBreak, the default woodBreak.
        o->tag = tag;
        AddBox(o);
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* breakable = o->AddComponent<BreakableDynamicObject>();
        breakable->myObject.asset = Assets::LoadTemplate("Debris/Two");
        return breakable;
    }
    static void Hit(DynamicObject& d, HitType type = HitType::Bullet) {
        d.ApplyHit(d.transform().position(), &d.transform(), type, {0, 0, -4000});
    }
};

TEST_F(Props, BreakablesBreakOnceIntoDebrisThatFliesForASecond) {
    Ref<BreakableDynamicObject> wood = Breakable({0, 1, 0});
    Ref<BreakableDynamicObject> glass = Breakable({3, 1, 0}, "Glass");
    Steps(1);
    EXPECT_TRUE(wood->active());
    Hit(*wood);
    Hit(*wood, HitType::Blast);  // a second hit in the same frame does nothing
    Hit(*glass, HitType::Dynamic);
    // Switched off within the hit itself; the Ref turns null only after the next step.
    EXPECT_FALSE(wood->active());
    EXPECT_EQ(TimesHeard("woodBreak"), 1);
    EXPECT_EQ(TimesHeard("glassBreak"), 1);
    auto debris = GameObject::FindObjectsOfType<CustomParticles>();
    // Three hits on two props give two sets of debris, since the repeated one is dropped.
    ASSERT_EQ(debris.size(), 2u);
    ASSERT_EQ(debris[0]->allTransform.size(), 2u);
    Ref<Transform> piece = debris[0]->allTransform[0];
    EXPECT_EQ(piece->parent(), nullptr) << "pieces fly free of the debris root";
    const Vector3 start = piece->position();
    Steps(1);
    EXPECT_FALSE(wood);
    Seconds(0.5f);
    EXPECT_LT(piece->position().y, start.y - 1.2f) << "sinking 3 units per second";
    // With the single step and the first half second this makes 51 steps, or 1.02 s, just past the
    // pieces' one second.
    Seconds(0.5f);
    EXPECT_FALSE(piece);
    EXPECT_TRUE(GameObject::FindObjectsOfType<CustomParticles>().empty());
}

TEST_F(Props, ASinglePieceMovesOnlyAwayFromTheHitAndBackwards) {
    GameObject* o =
        Assets::Instantiate(Assets::LoadTemplate("Debris/One"), {0, 5, 0}, Quaternion(1, 0, 0, 0));
    auto* debris = o->GetComponent<CustomParticles>();
    // The piece is at (0, 5, 0) and the hit at (0, 5, 1), so away from the hit is (0, 0, -1),
    // which is also backwards.
    debris->Create({0, 5, 1}, {2, 2, 2}, nullptr);
    ASSERT_EQ(debris->allVelocity.size(), 1u);
    EXPECT_NEAR(glm::distance(debris->allVelocity[0], Vector3(0, 0, -1)), 0, 1e-5f);
    EXPECT_EQ(debris->SCALE, Vector3(2, 2, 2)) << "the root's scale, carried by the freed piece";
    // Spins are whole numbers from -180 to 179: the upper bound 180 is left out.
    for (float spin : {debris->allVelocityAngular[0].x, debris->allVelocityAngular[0].y})
        EXPECT_TRUE(spin >= -180 && spin <= 179 && spin == std::floor(spin));
}

TEST_F(Props, ABlastChainReachesBeyondTheFirstRadius) {
    for (bool relay : {false, true}) {
        SCOPED_TRACE(relay ? "with a bomb in between" : "the first bomb alone");
        const int blasts = TimesHeard("blast");
        Ref<Bomb> first = PlacedBomb({0, 1, 0});
        // The relay lies 1.5 from the first bomb, inside its radius of 2, and 1.3 from the plank's
        // near face, inside its own. The first bomb alone falls 0.8 short.
        Ref<Bomb> second = relay ? PlacedBomb({1.5f, 1, 0}) : nullptr;
        Ref<BreakableDynamicObject> far =
            Breakable({3.3f, 1, 0});  // its near face 2.8 from the first bomb
        Steps(1);
        Hit(*first);
        if (relay) {
            EXPECT_TRUE(second->active()) << "blasts act at their own first frame";
        }
        // Enough frames for both blasts, since the second bomb goes off only when the first blast
        // has acted.
        Steps(3);
        EXPECT_EQ(!far, relay);
        EXPECT_EQ(TimesHeard("blast") - blasts, relay ? 2 : 1);
        EXPECT_EQ(GameObject::FindObjectsOfType<BombEffect>().size(), relay ? 2u : 1u);
        Seconds(1.5f);
        EXPECT_TRUE(GameObject::FindObjectsOfType<BombEffect>().empty()) << "blasts linger 1.5 s";
        // Only the round without the relay leaves a plank, which must not be there for the next.
        if (far) Destroy(&far->gameObject());
        Steps(1);
    }
}

TEST_F(Props, BlastPushesAwayNearbyAndPullsALargeObjectWhoseCentreLiesBeyondReach) {
    // Gravity is a global setting; the fixture's SetUp puts the usual value back before the next
    // test.
    Physics::gravity = {0, 0, 0};  // floating props that touched nothing stay simulated
    auto floating = [](const char* name, const Vector3& at, const Vector3& size) {
        GameObject* o = Make(name, at);
        AddBox(o, size);
        o->AddComponent<Rigidbody>()->SetMass(1000);
        return o->AddComponent<HardDynamicObject>();
    };
    auto* near = floating("Near", {-1.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* large =
        floating("Large", {4, 0, 0}, {6, 1, 1});  // reaches in to x = 1; centre 4 from the blast
    Seconds(0.6f);
    ASSERT_TRUE(near->isInit && large->isInit);
    Hit(*PlacedBomb({0, 0, 0}));  // radius 2
    Steps(2);
    // 1.5 × 10000 × 0.02 / 1000 = 0.3, so the small box leaves at about -0.3.
    EXPECT_LT(near->GetComponent<Rigidbody>()->velocity().x, -0.1f)
        << "(2 - 1.5 + 1) × 10000, outwards";
    // Reach is judged by the collider but strength by the distance to the centre: 2 - 4 + 1 = -1
    // turns the force round.
    EXPECT_LT(large->GetComponent<Rigidbody>()->velocity().x, -0.1f)
        << "(2 - 4 + 1) × 10000: towards the centre";
    EXPECT_NEAR(large->GetComponent<Rigidbody>()->velocity().x, -0.2f, 0.01f)
        << "10000 × 0.02 / 1000";
}

TEST_F(Props, ABalloonLetsGoOfItsLoad) {
    // droneCount is shared by the whole program, so the test compares with its value at the start.
    const int drones = DroneSound::droneCount;
    GameObject* o = Make("Balloon", {0, 5, 0});
    o->AddComponent<SphereCollider>()->SetRadius(0.5f);
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Ref<Balloon> balloon = o->AddComponent<Balloon>();
    balloon->myObject.asset = Assets::LoadTemplate("Debris/Two");
    Ref<HardDynamicObject> load = Crate("Load", {0, 3, 0}, true);  // held in place until let go
    o->AddComponent<CharacterJoint>()->SetConnectedBody(load->GetComponent<Rigidbody>());
    Steps(1);
    EXPECT_EQ(DroneSound::droneCount, drones + 1);
    Seconds(1);
    EXPECT_FLOAT_EQ(load->transform().position().y, 3.5f);

    Hit(*balloon);
    EXPECT_EQ(DroneSound::droneCount, drones);
    EXPECT_EQ(TimesHeard("Metal"), 1);
    EXPECT_FALSE(Kinematic(load.Get()));
    EXPECT_TRUE(load->checkCollision);
    // 25 steps of free fall cover about 1.3 units, taking the load from 3.5 to about 2.2.
    Seconds(0.5f);
    EXPECT_FALSE(balloon);
    EXPECT_LT(load->transform().position().y, 2.5f) << "the load falls";
}

}  // namespace
}  // namespace targets_test
