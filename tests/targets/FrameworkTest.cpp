// Settling, freezing and waking of stage props, their impact sounds, and the
// companions of the hit contract (hard props, collisions as hits, line edges).
#include "tests/targets/TargetsFixture.h"
#include "ui/Edge.h"

namespace targets_test {
namespace {

// Runs stage props through real physics frames to check when they freeze, what wakes them, which
// impacts are heard and which collisions count as hits. Most tests build a stage with the
// fixture's helpers, let 0.6 s (30 fixed steps) pass so that the props settle and set isInit,
// cause one event, and then read checkCollision and the body's kinematic flag. A frozen prop has
// checkCollision off and a kinematic body; waking reverses both. Table tests keep one game for all
// their rows, so a row must either clear its objects away or build at a fresh x.
class Framework : public TargetsFixture {};

// The lower crate goes away in one of two ways; the upper one rested on it.
struct SupportLoss {
    const char* name;
    void (*lose)(HardDynamicObject& lower);
    int stepsUntilWake;  // a destroyed support is gone at the end of the frame
};

TEST_F(Framework, CrateOnAFrozenCrateWakesInTheStepAfterItsSupportGoes) {
    const SupportLoss losses[] = {
        {"destroyed", [](HardDynamicObject& lower) { Destroy(&lower.gameObject()); }, 2},
        {"woken by a blast",
         [](HardDynamicObject& lower) {
             // The impulse is zero, so the upper crate cannot be woken by a shove passed on from
             // below.
             lower.ApplyHit(lower.transform().position(), &lower.transform(), HitType::Blast,
                            {0, 0, 0});
         },
         1},
    };
    for (const SupportLoss& loss : losses) {
        SCOPED_TRACE(loss.name);
        Ref<GameObject> ground = Ground();
        Ref<HardDynamicObject> lower = Crate("Lower", {0, 0.01f, 0});
        Ref<HardDynamicObject> upper = Crate("Upper", {0, 1.03f, 0});
        Seconds(0.6f);
        ASSERT_TRUE(lower->isInit && upper->isInit);
        EXPECT_TRUE(Kinematic(lower.Get()) && Kinematic(upper.Get()))
            << "both touched something while settling";
        EXPECT_FALSE(upper->checkCollision);

        loss.lose(*lower);
        Steps(loss.stepsUntilWake - 1);
        EXPECT_FALSE(upper->checkCollision) << "not before the step that sees the support gone";
        Steps(1);
        EXPECT_TRUE(upper->checkCollision);
        EXPECT_FALSE(Kinematic(upper.Get()));

        // In the destroyed case the lower Ref is already null, which is why it is tested before
        // its game object is taken.
        for (GameObject* o :
             {ground.Get(), lower ? &lower->gameObject() : nullptr, &upper->gameObject()})
            if (o) Destroy(o);
        // Destruction takes effect at the end of a frame, so one step must pass before the next
        // round puts new crates in the same place.
        Steps(1);
    }
}

TEST_F(Framework, CrateThatTouchedNothingStaysSimulatedWithItsCreationXZAndRotation) {
    GameObject* o = Make("Falling", {3, 100, -2});
    o->transform().SetEulerAngles({0, 30, 0});
    AddBox(o);
    auto* body = o->AddComponent<Rigidbody>();
    auto* crate = o->AddComponent<HardDynamicObject>();
    // Left alone for half a second, these would carry the crate about 1 unit along x and turn it
    // by roughly 86 degrees, so the checks below pass only if settling puts x, z and the rotation
    // back.
    body->SetVelocity({2, 0, 1});
    body->SetAngularVelocity({0, 3, 1});
    Seconds(0.5f);
    ASSERT_TRUE(crate->isInit);
    EXPECT_FALSE(Kinematic(crate));
    EXPECT_TRUE(crate->checkCollision);
    EXPECT_FLOAT_EQ(o->transform().position().x, 3);
    EXPECT_FLOAT_EQ(o->transform().position().z, -2);
    EXPECT_LT(o->transform().position().y, 99) << "the settled height is kept";
    EXPECT_NEAR(o->transform().eulerAngles().y, 30, 0.01f);
    EXPECT_NEAR(o->transform().eulerAngles().z, 0, 0.01f);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-4f);
}

TEST_F(Framework, ImpactsOnCharacterBonesMakeNoSound) {
    // Props strike the floor and bone-named blocks; a body part does the same.
    struct Drop {
        const char* floorName;
        bool bodyPart;
        const char* clip;
        int heard;
    };
    // The silent rows all have "mixamo" in the block's name, in one case not at the start, so a
    // prefix test alone would not pass.
    const Drop drops[] = {
        {"Floor", false, "WoodHit", 1},
        {"mixamorig:Spine", false, "WoodHit", 0},
        {"Stage_mixamo_Rig", false, "WoodHit", 0},
        {"Floor", true, "Body", 1},
        {"mixamorig:LeftLeg", true, "Body", 0},
    };
    float x = 0;
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.floorName);
        AddBox(Make(drop.floorName, {x, -0.5f, 0}), {2, 1, 2});
        GameObject* o = Make("Falling", {x, 1.5f, 0});
        AddBox(o);
        o->AddComponent<Rigidbody>();
        if (drop.bodyPart)
            o->AddComponent<BodyPart>();
        else
            o->AddComponent<HardDynamicObject>();
        const int before = TimesHeard(drop.clip);
        Seconds(0.6f);  // about 4.4 units per second at impact: loud enough
        EXPECT_EQ(TimesHeard(drop.clip) - before, drop.heard);
        x += 5;
    }
}

TEST_F(Framework, LoudnessRisesFromAFifthToFullOverTheImpactRange) {
    // The first three points lie on one line, 0.2 + 0.8 × (v - 3) / 10: at 8 this gives 0.2 + 0.4
    // = 0.6. Above 13 the result is held at 1.
    EXPECT_FLOAT_EQ(DynamicObject::ImpactAmount(3), 0.2f);
    EXPECT_FLOAT_EQ(DynamicObject::ImpactAmount(8), 0.6f);
    EXPECT_FLOAT_EQ(DynamicObject::ImpactAmount(13), 1);
    EXPECT_FLOAT_EQ(DynamicObject::ImpactAmount(400), 1);
}

TEST_F(Framework, ArrowsSparkHardPropsWithoutPushingThemWhileBlastsPush) {
    auto* spark = Make("Spark", {0, 10, 0})->AddComponent<ParticleSpark>();
    auto* emitter = spark->gameObject().AddComponent<render::ParticleSystem>();
    emitter->playOnAwake = false;
    Ground();
    auto* arrowed = Crate("Arrowed", {0, 0.01f, 0});
    auto* blasted = Crate("Blasted", {4, 0.01f, 0});
    arrowed->GetComponent<Rigidbody>()->SetMass(100);
    blasted->GetComponent<Rigidbody>()->SetMass(100);
    Seconds(0.6f);
    ASSERT_TRUE(ParticleSpark::me);
    const Vector3 push{0, 0, -4000};
    const int knocks = TimesHeard("rock");

    arrowed->ApplyHit({0, 0.5f, -0.5f}, &arrowed->transform(), HitType::Bullet, push);
    // The blast comes second: if it sparked too, the emitter would have moved to x = 4 and the
    // position check would fail.
    blasted->ApplyHit({4, 0.5f, -0.5f}, &blasted->transform(), HitType::Blast, push);
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_EQ(spark->transform().position(), Vector3(0, 0.5f, -0.5f));
    EXPECT_EQ(TimesHeard("rock") - knocks, 1);
    Seconds(0.2f);
    EXPECT_TRUE(arrowed->checkCollision && blasted->checkCollision)
        << "both are awake after the hit";
    EXPECT_NEAR(arrowed->transform().position().z, 0, 0.01f) << "the arrow does not push";
    EXPECT_LT(blasted->transform().position().z, -0.1f) << "the blast does";
}

TEST_F(Framework, FixedSceneryTakesHitsButStaysKinematic) {
    auto* fixed = Crate("Fixed", {0, 0, 0}, true);
    EXPECT_FALSE(fixed->checkCollision);
    Seconds(0.6f);
    fixed->ApplyHit({0, 0, 0}, &fixed->transform(), HitType::Blast, {0, 1000, 0});
    Seconds(0.2f);
    // A body that is kinematic from creation does not go through settling, so isInit is still
    // false after 0.6 s and a blast.
    EXPECT_FALSE(fixed->isInit);
    EXPECT_TRUE(Kinematic(fixed));
    EXPECT_FLOAT_EQ(fixed->transform().position().y, 0.5f);
}

// A designer's setting, as a stage file sets it.
void SetLightWeight(DynamicObject& prop, bool lightWeight) {
    LoadContext ctx("test");
    prop.classInfo().FindField("isLightWeight")->read(static_cast<void*>(&prop), lightWeight, ctx);
}

// Contacts on a crate frozen on the ground, as the physics reports them: how
// hard, and from which collider.
TEST_F(Framework, AFrozenPropWakesAtAnImpactOfOneOrAnyWhenLightButNeverFromWhatItSettledOn) {
    struct Contact {
        const char* name;
        bool fromGround;  // the ground was touched while settling: it is in `initial`
        float speed;      // s = speed squared
        bool lightWeight;
        bool wakes;
    };
    // The limit is inclusive: speed 1 gives s = 1 and wakes, 0.99 gives about 0.98 and does not.
    // Being light removes the limit but not the exemption of the collider the prop settled on.
    const Contact contacts[] = {
        {"a new toucher at exactly 1", false, 1.0f, false, true},
        {"a new toucher just below 1", false, 0.99f, false, false},
        {"just below 1 on a light prop", false, 0.99f, true, true},
        {"the ground it settled on, hard", true, 20, false, false},
        {"the ground, hard, on a light prop", true, 20, true, false},
    };
    Ref<GameObject> ground = Ground();
    // Lends its collider to the contacts made by hand. It stands far from the row of crates, so
    // none of them touches it while settling.
    Collider* stranger = AddBox(Make("Stranger", {0, 5, 8}));
    float x = -8;
    for (const Contact& c : contacts) {
        SCOPED_TRACE(c.name);
        HardDynamicObject* crate = Crate("Crate", {x, 0.01f, 0});
        SetLightWeight(*crate, c.lightWeight);
        // Crates stay in place after their row, at x = -8, -5, -2, 1 and 4, which leaves 2 units
        // between neighbours.
        x += 3;
        Seconds(0.6f);
        ASSERT_TRUE(crate->isInit && !crate->checkCollision) << "frozen on the ground";
        Collision contact;
        contact.collider = c.fromGround ? ground->GetComponent<BoxCollider>() : stranger;
        contact.relativeVelocity = {0, -c.speed, 0};
        // Calling the handler directly gives exact speeds that a simulated fall could not; no step
        // runs before the checks, so waking has to happen inside the call.
        crate->OnCollisionEnter(contact);
        EXPECT_EQ(crate->checkCollision, c.wakes);
        EXPECT_EQ(Kinematic(crate), !c.wakes);
    }
}

// A frozen crate carried along (kinematic, as on a moving platform) into trigger volumes.
TEST_F(Framework, ATriggerNamedMakeDynamicReleasesAFrozenPropAndNoOtherTriggerDoes) {
    Ground();
    for (const char* zone : {"Zone", "MakeDynamic"}) {
        SCOPED_TRACE(zone);
        HardDynamicObject* crate = Crate("Crate", {0, 0.01f, 0});
        Seconds(0.6f);
        ASSERT_TRUE(crate->isInit && !crate->checkCollision);
        AddBox(Make(zone, {3, 0.5f, 0}), {1, 2, 2})->SetIsTrigger(true);
        // The zone spans x from 2.5 to 3.5 and the crate's front face is at 0.1 × step + 0.5, so
        // they meet at step 20. Ten more steps carry it to the zone's centre, which gives an
        // ordinary trigger ample time to act.
        for (int step = 1; step <= 30 && !crate->checkCollision; ++step) {
            crate->transform().SetPosition({0.1f * step, 0.52f, 0});
            Steps(1);
        }
        const bool releases = std::string(zone) == "MakeDynamic";
        EXPECT_EQ(crate->checkCollision, releases);
        EXPECT_EQ(Kinematic(crate), !releases);
        if (releases) {
            // Moving 0.1 per 0.02 s step amounts to 5 units per second; none of that may turn into
            // velocity on release.
            EXPECT_LT(glm::length(crate->GetComponent<Rigidbody>()->velocity()), 0.5f) << "no push";
        }
        Destroy(&crate->gameObject());
        Destroy(GameObject::Find(zone));
        Steps(1);
    }
}

// A box that breaks on any hit sits on a kinematic stand (so the floor never
// touches it) and a ball falls on it.
class CollisionHits : public Framework {
protected:
    void SetUp() override {
        Framework::SetUp();
        game.WriteJsonAsset("Debris/Crate", {{"name", "Debris"},
                                             {"components", {{{"type", "CustomParticles"}}}},
                                             {"children", {{{"name", "Piece"}}}}});
    }
    BreakableDynamicObject* Target(const char* name, float x, bool check) {
        GameObject* o = Make(name, {x, 0.5f, 0});
        AddBox(o);
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* target = o->AddComponent<BreakableDynamicObject>();
        target->myObject.asset = Assets::LoadTemplate("Debris/Crate");
        o->AddComponent<DestroyOnHit>()->check = check;
        return target;
    }
    // Dropped from high enough that the first contact is a clear impact.
    static void Ball(const char* name, float x, float height = 2) {
        GameObject* o = Make(name, {x, height, 0});
        o->AddComponent<SphereCollider>()->SetRadius(0.25f);
        o->AddComponent<Rigidbody>();
    }
};

TEST_F(CollisionHits, SafeObjectsAndTheEndOfTheGameKeepCollisionsFromBecomingHits) {
    GamePlayManager* flow = LevelFlow();
    struct Case {
        const char* target;
        const char* ball;
        bool gameOver;
        bool breaks;
    };
    // Names decide: a ball called Safe does not break the crate, while a target called Safe
    // resists Zombie yet still breaks under Ball. The last row repeats the first with the game
    // over.
    const Case cases[] = {
        {"Crate", "Ball", false, true},   {"Crate", "Safe", false, false},
        {"Safe", "Zombie", false, false}, {"Safe", "Ball", false, true},
        {"Crate", "Ball", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " hit by " + c.ball +
                     (c.gameOver ? " after the game" : ""));
        flow->isGameOver = c.gameOver;
        Ref<BreakableDynamicObject> target = Target(c.target, 0, true);
        Ball(c.ball, 0);
        Seconds(1);
        // A broken prop is switched off first and destroyed later, so either state counts.
        EXPECT_EQ(!target || !target->active(), c.breaks);
        for (const char* name : {c.target, c.ball, "Debris"})
            while (GameObject* o = GameObject::Find(name)) {
                // Destroy waits for the end of the frame; without switching the object off as
                // well, Find would return it again and the loop would not end.
                Destroy(o);
                o->SetActive(false);
            }
        Steps(1);
    }
}

TEST_F(CollisionHits, WithoutCheckOnlyContactsAfterSettlingCount) {
    Ground();
    float x = 0;
    for (bool check : {false, true}) {
        SCOPED_TRACE(check ? "check" : "no check");
        GameObject* o = Make("Crate", {x, 0.51f, 0});
        AddBox(o);
        o->AddComponent<Rigidbody>();
        Ref<BreakableDynamicObject> crate = o->AddComponent<BreakableDynamicObject>();
        crate->myObject.asset = Assets::LoadTemplate("Debris/Crate");
        o->AddComponent<DestroyOnHit>()->check = check;
        Seconds(0.6f);
        EXPECT_EQ(crate && crate->active(), !check) << "landing on the floor while settling";
        if (!check) {
            ASSERT_TRUE(crate->isInit);
            // From 4 the ball's bottom falls 2.75 units to the crate's top, about 0.75 s, so it
            // lands inside the second allowed.
            Ball("Late", x, 4);
            Seconds(1);
            EXPECT_FALSE(crate && crate->active()) << "a fresh contact after settling";
        }
        x += 4;
    }
}

TEST_F(Framework, LineEdgeRemovesTheObjectInTheFirstFrameItExists) {
    GameObject* o = Make("Blocker", {0, 0, 0});
    o->AddComponent<DestroyOnLine>();
    Ref<GameObject> blocker = o;
    // Three frames without an edge show that the component alone removes nothing.
    Steps(3);
    EXPECT_TRUE(blocker);
    Edge::edges.emplace_back(Make("Edge", {0, 0, 0})->AddComponent<Edge>());
    Steps(1);
    EXPECT_FALSE(blocker);
    // The list is static and outlives this game, so an entry left here would reach later tests.
    Edge::edges.clear();
}

}  // namespace
}  // namespace targets_test
