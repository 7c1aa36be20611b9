// The enemy script: actions in order, the zombie's bite, blocking and the
// probe, speeds of 0, walk markers, the wait, turns and grounding.
#include <cmath>

#include "tests/motion/MotionFixture.h"

namespace motion_test {
namespace {

// Time passes in frames of 0.02 s, so Seconds(0.12f) is 6 frames. The tests therefore bracket a
// moment with one check shortly before it and one shortly after, instead of trying to hit it
// exactly.
class EnemyScript : public MotionFixture {
protected:
    // Runs frames until the zombie's attack starts; false if it never does.
    bool UntilAttack(EnemyMovment* move, float limit = 10) {
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            // The check comes before the step, so the caller gets control back within a frame of
            // the attack's start and can time the bite and the loss from there.
            if (move->AttackTime > 0) return true;
            Steps(1);
        }
        return false;
    }
};

TEST_F(EnemyScript, ZombieWithOneActionPlaysItOnceThenBitesAndLoses) {
    EnemyMovment* zombie = Character("Zombie", {0, 0, 0}, {.script = {Walk(1, 2)}, .zombie = true});
    BeginPlay();
    // The first frame lets the scripts start. The fixture sets the zombie flag on the movement
    // script alone, so the flags on EnemyBody and DestroyOnHit show that it was handed on.
    Steps(1);
    EXPECT_EQ(ZombieSound::zombieCount, 1);
    EXPECT_TRUE(zombie->GetComponent<EnemyBody>()->isZombie);
    EXPECT_TRUE(zombie->GetComponent<DestroyOnHit>()->isZombie);
    EXPECT_EQ(zombie->idleTrigger, "Attack");

    ASSERT_TRUE(UntilAttack(zombie));
    EXPECT_NEAR(zombie->transform().position().z, 1, 1e-4f) << "the walk ran once";
    EXPECT_EQ(State(zombie), "Attack");
    EXPECT_EQ(zombie->currentIndex, 0) << "the index does not advance on the attack";

    // The bite sounds 0.5 s into the attack and the loss follows at 1 s, so 0.9 s falls between
    // the two. The next 0.12 s brings the total to 1.02 s, just past the loss.
    Seconds(0.9f);
    EXPECT_FALSE(flow->isGameOver);
    EXPECT_EQ(TimesHeard("bite"), 1);
    Seconds(0.12f);
    EXPECT_TRUE(flow->isGameOver) << "lost one second after the attack";
    EXPECT_FALSE(zombie->enabled());
    EXPECT_NEAR(zombie->transform().position().z, 1, 1e-4f);
}

// Nothing is set on the character here: script, flags and rig come from the template. The attack
// must therefore begin within the default 10 s of UntilAttack, and a longer script in the asset
// would need a higher limit.
TEST_F(EnemyScript, TheGamesZombieTemplateIdlesThroughItsScriptThenAttacks) {
    GameObject* o =
        Assets::Instantiate(Assets::LoadTemplate("Characters/Zombie"), {0, 0, 0}, Identity());
    ASSERT_NE(o, nullptr);
    auto* zombie = o->GetComponent<EnemyMovment>();
    ASSERT_NE(zombie, nullptr);
    BeginPlay();
    Steps(1);
    EXPECT_EQ(ZombieSound::zombieCount, 1);
    EXPECT_TRUE(o->GetComponent<EnemyBody>()->isZombie);
    ASSERT_TRUE(UntilAttack(zombie));
    EXPECT_EQ(State(zombie), "Attack");
    Seconds(1.02f);
    EXPECT_TRUE(flow->isGameOver);
}

// The fright belongs to the start of the attack, not to the sound half a second later, since only
// two frames pass before the checks. Of the civilians placed 1 and 6 units away, only the nearer
// one reacts and has his script disabled.
TEST_F(EnemyScript, TheBiteFrightensTheNearestCivilianOfTheGameAndStopsHisScript) {
    const auto place = [](const char* kind, Vector3 at) {
        GameObject* o = Assets::Instantiate(Assets::LoadTemplate(kind), at, Identity());
        return o ? o->GetComponent<EnemyMovment>() : nullptr;
    };
    EnemyMovment* zombie = place("Characters/Zombie", {0, 0, 0});
    EnemyMovment* near = place("Characters/Civilian", {1, 0, 0});
    EnemyMovment* far = place("Characters/Civilian", {6, 0, 0});
    ASSERT_TRUE(zombie && near && far);
    BeginPlay();
    ASSERT_TRUE(UntilAttack(zombie));
    Steps(2);  // the animators take their triggers
    EXPECT_EQ(State(near), "Fright");
    EXPECT_FALSE(near->enabled());
    EXPECT_NE(State(far), "Fright");
    EXPECT_TRUE(far->enabled());
}

TEST_F(EnemyScript, ShootingTheZombieWithinTheSecondPreventsTheLossButTheBiteStillSounds) {
    EnemyMovment* zombie =
        Character("Zombie", {0, 0, 0}, {.script = {Walk(0.5f, 2)}, .zombie = true});
    BeginPlay();
    Steps(1);
    flow->RegisterPlayer();  // another target stays, so the shot does not win the level
    ASSERT_TRUE(UntilAttack(zombie));
    Seconds(0.3f);
    EXPECT_EQ(TimesHeard("bite"), 0) << "the bite comes 0.5 s after the attack began";

    Transform* hips = zombie->transform().Find("mixamorig:Hips");
    zombie->GetComponent<EnemyBody>()->ApplyHit(hips->position(), hips,
                                                DynamicObject::HitType::Bullet, {0, 0, 0});
    // The hit removes the character by way of a frame, so one must run before the search by name
    // and the count can show it.
    Steps(1);
    EXPECT_EQ(GameObject::Find("Zombie"), nullptr);
    EXPECT_EQ(ZombieSound::zombieCount, 0) << "a destroyed zombie leaves the count";

    // Together with the 0.3 s and the frame before, this makes 0.62 s since the attack began, past
    // the bite at 0.5 s. The further second reaches 1.62 s, well beyond the moment when the level
    // would have been lost.
    Seconds(0.3f);
    EXPECT_EQ(TimesHeard("bite"), 1) << "the delayed bite belongs to the sound player";
    Seconds(1);
    EXPECT_FALSE(flow->isGameOver);
}

TEST_F(EnemyScript, BlockedWalkStopsWithTheIdleTriggerAndResumesWithTheWalkTrigger) {
    // A bomb carrier: its first walk starts quick, a resume never does.
    EnemyMovment* carrier =
        Character("Carrier", {0, 0, 0},
                  {.script = {Walk(2, 1.5f), Idle(100, 1)}, .bomb = true, .body = false});
    BeginPlay();
    Seconds(0.5f + 0.3f);
    EXPECT_EQ(State(carrier), "QuickWalk");
    EXPECT_FLOAT_EQ(AnimatorSpeed(carrier), 1.5f);

    const float stoppedAt = carrier->transform().position().z;
    // The probe sits 0.5 ahead of the walker at height 1. The crate is 1 deep and centred 0.9
    // ahead, so its near face is at 0.4 and the probe is already 0.1 inside it.
    Ref<GameObject> crate = Block("Crate", {0, 1, stoppedAt + 0.9f}, {1, 1, 1});
    // The first half second lets the walker come to rest; only then is the position taken that the
    // second half second must leave unchanged.
    Seconds(0.5f);
    const float blockedAt = carrier->transform().position().z;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(carrier->transform().position().z, blockedAt) << "stands while blocked";
    EXPECT_EQ(State(carrier), "CarryIdle") << "idleTrigger of a bomb carrier";
    EXPECT_FLOAT_EQ(AnimatorSpeed(carrier), 1);
    EXPECT_FALSE(carrier->isWalking);

    Destroy(crate.Get());
    Seconds(0.1f);
    EXPECT_EQ(State(carrier), "CarryWalk") << "walkTrigger, never the quick walk";
    EXPECT_FLOAT_EQ(AnimatorSpeed(carrier), 1.5f);
    // About 0.45 units were walked before the crate appeared. The remaining 1.55 at speed 1.5 need
    // a little over 1 s, so 2 s are enough if the time spent blocked did not count as distance.
    Seconds(2);
    EXPECT_NEAR(carrier->transform().position().z, 2, 1e-4f) << "blocking never shortens a walk";
    EXPECT_EQ(State(carrier), "Idle1");
}

// The civilian stands at 1.5 on a walk of 2 units, so the end can be reached only by walking
// through him. The long idle afterwards keeps the script from running out during the test.
TEST_F(EnemyScript, OnlyAZombieWalksOnIntoACivilian) {
    struct Case {
        const char* walker;
        bool zombie;
        bool reachesTheEnd;
    };
    for (const Case& c : {Case{"zombie", true, true}, Case{"enemy", false, false}}) {
        SCOPED_TRACE(c.walker);
        EnemyMovment* walker = Character(
            "Walker", {0, 0, 0}, {.script = {Walk(2, 2), Idle(100, 1)}, .zombie = c.zombie});
        Ref<EnemyMovment> civilian =
            Character("Civilian", {0, 0, 1.5f}, {.script = {Idle(100, 1)}, .civilian = true});
        BeginPlay();
        // Activation takes 0.5 s and the walk 1 s, which leaves half a second to spare. An
        // ordinary enemy must stop short of z = 1, where its probe, 0.5 ahead, would be level with
        // the civilian.
        Seconds(0.5f + 1.5f);
        if (c.reachesTheEnd)
            EXPECT_NEAR(walker->transform().position().z, 2, 1e-4f);
        else
            EXPECT_LT(walker->transform().position().z, 1.5f - 0.5f);
        // Play is stopped and both characters are removed, with a frame to take effect, so the
        // next case starts on an empty stage that is not yet running.
        GamePlayManager::started = false;
        Destroy(&walker->gameObject());
        Destroy(&civilian->gameObject());
        Steps(1);
    }
}

// An action ends when its distance or angle is covered, which speed 0 never achieves.
TEST_F(EnemyScript, ATurnOrWalkOfSpeedZeroNeverEnds) {
    const EnemyMovment::Action stalls[] = {Walk(1, 0), TurnAction(Clip::Right, 0)};
    for (const auto& stall : stalls) {
        SCOPED_TRACE(static_cast<int>(stall.clip));
        EnemyMovment* move =
            Character("Stuck", {0, 0, 0}, {.script = {stall, Idle(1, 2)}, .body = false});
        BeginPlay();
        Seconds(3);
        // The index already points past the running action: 1 means that the first one, at index
        // 0, is still under way. Idle2 would appear only if the second had begun.
        EXPECT_EQ(move->currentIndex, 1) << "the script stops at the stalled action";
        EXPECT_NE(State(move), "Idle2");
        EXPECT_FLOAT_EQ(move->transform().position().z, 0);
        EXPECT_NEAR(move->transform().eulerAngles().y, 0, 1e-3f);
        Destroy(&move->gameObject());
        Steps(1);
    }
}

// Marker distances replace the 99 given in the script. From (1, 0) to (1, 3) in x and z is 3, and
// from there to (4, 7) is 5, a 3-4-5 triangle. The last is measured from PointB to (4, 8), giving
// 1, whatever the plain walk in between covers.
TEST_F(EnemyScript, WalkMarkersGiveHorizontalDistancesFromThePreviousMarker) {
    GameObject* a = Make("PointA", {1, 5, 3});
    GameObject* b = Make("PointB", {4, -2, 7});
    auto toA = Walk(99), toB = Walk(99), plain = Walk(2.5f), last = Walk(99);
    toA.toPoint = &a->transform();
    toB.toPoint = &b->transform();
    GameObject* c = Make("PointC", {4, 0, 8});
    last.toPoint = &c->transform();
    EnemyMovment* move =
        Character("Walker", {1, 0, 0}, {.script = {toA, toB, plain, last}, .body = false});
    Steps(2);
    ASSERT_EQ(move->allAction.size(), 4u);
    EXPECT_FLOAT_EQ(move->allAction[0].distance, 3) << "from the start, ignoring height";
    EXPECT_FLOAT_EQ(move->allAction[1].distance, 5) << "from the previous marker";
    EXPECT_FLOAT_EQ(move->allAction[2].distance, 2.5f);
    EXPECT_FLOAT_EQ(move->allAction[3].distance, 1) << "a plain walk leaves the previous marker";
    // The markers are gone after two frames although play has not begun, so the distances must be
    // worked out at the start and not when a walk begins.
    for (const char* marker : {"PointA", "PointB", "PointC"})
        EXPECT_EQ(GameObject::Find(marker), nullptr);
}

TEST_F(EnemyScript, WaitCountsOnlyAfterActivationAndTheStartOfPlay) {
    struct Case {
        const char* name;
        float playBeginsAt;
        float firstStepAt;  // activation (0.5 s) or play, whichever is later, + the wait of 1 s
    };
    for (const Case& c : {Case{"play at once", 0, 1.5f}, Case{"play after 2 s", 2, 3}}) {
        SCOPED_TRACE(c.name);
        EnemyMovment* move =
            Character("Waiter", {0, 0, 0}, {.script = {Walk(5)}, .body = false, .wait = 1});
        if (c.playBeginsAt == 0) BeginPlay();
        // With play at once this is Seconds(0), which runs no frame, so both cases share the same
        // timing below.
        Seconds(c.playBeginsAt);
        if (c.playBeginsAt > 0) {
            EXPECT_TRUE(move->isWaiting);
            EXPECT_EQ(State(move), "Idle1") << "the waiting pose of an ordinary character";
            // Two seconds have passed, far more than activation needs, yet the wait is untouched
            // because play has not started.
            EXPECT_FLOAT_EQ(move->wait, 1);
            BeginPlay();
        }
        // Stops 0.06 s before the expected first step, and the next 0.12 s end 0.06 s after it.
        // For play after 2 s the checks fall at 2.94 s and 3.06 s.
        Seconds(c.firstStepAt - c.playBeginsAt - 0.06f);
        EXPECT_FLOAT_EQ(move->transform().position().z, 0);
        Seconds(0.12f);
        EXPECT_GT(move->transform().position().z, 0);
        GamePlayManager::started = false;
        Destroy(&move->gameObject());
        Steps(1);
    }
}

TEST_F(EnemyScript, OrdinaryCharactersLoopTheirScriptWithTheSameDrawnIdle) {
    // One loop: idle 0.3 s, right 0.25 s, left 0.25 s, around 0.5 s.
    EnemyMovment* move =
        Character("Patrol", {0, 0, 0},
                  {.script = {Idle(0.3f), TurnAction(Clip::Right, 360), TurnAction(Clip::Left, 360),
                              TurnAction(Clip::Turn, 360)},
                   .body = false});
    Steps(1);
    // The Idle helper passes index 9, which is replaced by a random pose from 1 to 8. It is drawn
    // once, so every later round must show the same state.
    const int drawn = move->allAction[0].IdleIndex;
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 8);
    BeginPlay();
    Seconds(0.5f);  // activation: the first loop starts
    const std::string idleState = "Idle" + std::to_string(drawn);
    // A loop lasts 1.3 s, and the samples fall at 0.15, 0.5, 0.7 and 1.0 s, each well inside its
    // action. The final 0.3 s completes the loop, so every round samples at the same points.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Seconds(0.15f);
        EXPECT_EQ(State(move), idleState);
        // Right and left cancel out and the turn around adds 180, so odd rounds begin at 180
        // degrees. Adding 1 before the remainder and taking it off afterwards makes 359.999 read
        // as -0.001, which is close to 0 as intended.
        EXPECT_NEAR(std::fmod(move->transform().eulerAngles().y + 1, 360.0f) - 1,
                    round % 2 ? 180 : 0, 0.01f)
            << "every turn ends exactly";
        Seconds(0.35f);
        EXPECT_EQ(State(move), "Right");
        EXPECT_FLOAT_EQ(AnimatorSpeed(move), 2);
        Seconds(0.2f);
        EXPECT_EQ(State(move), "Left");
        EXPECT_FLOAT_EQ(AnimatorSpeed(move), -2) << "a left turn plays at a negative speed";
        Seconds(0.3f);
        EXPECT_EQ(State(move), "Back");
        Seconds(0.3f);
    }
}

// Grounding clears the sideways offset of the hips and moves them up or down until the lower foot
// is level with master. It works before play begins, as this test never starts it.
TEST_F(EnemyScript, GroundingHoldsTheLowerFootAtTheGroundReference) {
    EnemyMovment* move =
        Character("Grounded", {2, 0, 0}, {.script = {Idle(100, 1)}, .body = false});
    Transform* hips = move->hip.Get();
    hips->SetLocalPosition({0.3f, 0.5f, -0.2f});  // sunk into the floor and off centre
    Steps(2);
    EXPECT_FLOAT_EQ(hips->localPosition().x, 0);
    EXPECT_FLOAT_EQ(hips->localPosition().z, 0);
    // Either foot may be the lower one, depending on the pose, so the smaller height is compared.
    const float lowest = std::min(move->feet1->position().y, move->feet2->position().y);
    EXPECT_NEAR(lowest, move->master->position().y, 1e-4f);
}

}  // namespace
}  // namespace motion_test
