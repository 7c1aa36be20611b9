// Moving props, rigs, the one-shot animation switch and the proximity sounds.
#include "tests/motion/MotionFixture.h"

namespace motion_test {
namespace {

// Puts each moving prop, rig, switch and sound component into a small scene, lets a known time
// pass and compares the result with a value worked out by hand. Components that wait for play are
// observed around BeginPlay, so the place of that call among the steps is part of what is checked;
// the spinning entity, the rig and the switch run without it. The two sound tests steer an audio
// source through static counts of zombies and drones, which are shared by the whole class and not
// held per object.
class Props : public MotionFixture {};

// A platform with its far end as first child.
template <class Mover>
Mover* Platform(const char* name, const Vector3& at, const Vector3& end,
                const Vector3& endEuler = {0, 0, 0}) {
    // Both positions are in world space, so the mover has to be placed before its end: moving it
    // later would carry the child along. The component comes last, when the target child already
    // exists.
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    GameObject* target = GameObject::Create("End", &o->transform());
    target->transform().SetPosition(end);
    target->transform().SetEulerAngles(endEuler);
    return o->AddComponent<Mover>();
}

TEST_F(Props, TranslateHoldsBeforePlayThenReachesItsTargetInOneSecondAndIsBackAfterTwo) {
    Translate* mover = Platform<Translate>("Translate", {0, 1, 0}, {4, 1, 0});
    Seconds(1);
    EXPECT_FLOAT_EQ(mover->transform().position().x, 0) << "still before play";
    BeginPlay();
    Seconds(0.5f);
    EXPECT_NEAR(mover->transform().position().x, 2, 1e-4f);
    Seconds(0.5f);
    // The End object is a child and travels with the mover. Arriving at exactly x = 4 shows that
    // the goal is the place where End stood at first, not where it is now.
    EXPECT_NEAR(mover->transform().position().x, 4, 1e-4f);
    EXPECT_TRUE(mover->isReverse()) << "turns at once";
    Seconds(0.5f);
    EXPECT_NEAR(mover->transform().position().x, 2, 1e-4f);
    Seconds(0.5f);
    EXPECT_NEAR(mover->transform().position().x, 0, 1e-4f);
    EXPECT_FALSE(mover->isReverse());
}

TEST_F(Props, TranslateReleasesACarriedBodyInTheStepAfterItWakes) {
    Translate* mover = Platform<Translate>("Translate", {0, 1, 0}, {0, 1, 10});
    // speed is the share of the path covered per second, not a distance: 0.4 s at 0.5 is 0.2 of
    // the 10 units, hence z = 2 below.
    mover->speed = 0.5f;
    GameObject* crate = Make("Crate", {0, 2, 0}, &mover->transform());
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);  // frozen, as a settled prop is
    BeginPlay();
    Seconds(0.4f);
    EXPECT_NEAR(crate->transform().position().z, 2, 1e-3f) << "carried while frozen";
    EXPECT_NEAR(crate->transform().position().y, 2, 1e-3f);

    body->SetIsKinematic(false);  // a hit wakes it
    Steps(1);
    EXPECT_EQ(crate->transform().parent(), nullptr);
    const float releasedAt = crate->transform().position().z;
    Seconds(0.5f);
    EXPECT_LT(crate->transform().position().y, 1.5f) << "falls freely";
    EXPECT_NEAR(crate->transform().position().z, releasedAt, 0.05f) << "no longer dragged along";
    // The platform has gone on without its load: 0.9 s at 5 units a second make 4.5, and the
    // single step between the two waits adds the rest.
    EXPECT_NEAR(mover->transform().position().z, 4.6f, 0.05f);

    body->SetIsKinematic(true);
    crate->transform().SetParent(&mover->transform());
    Seconds(0.2f);
    EXPECT_EQ(crate->transform().parent(), &mover->transform())
        << "a released body is never taken up again";
}

TEST_F(Props, RotateFanTurnsToItsTargetsRotationAndBack) {
    RotateFan* fan = Platform<RotateFan>("Fan", {0, 0, 0}, {0, 0, 1}, {0, 90, 0});
    // At 2.5 the whole turn takes 1 / 2.5 = 0.4 s, so 0.2 s gives 45 of the 90 degrees and the way
    // back takes another 0.4 s.
    fan->speed = 2.5f;
    BeginPlay();
    Seconds(0.2f);
    EXPECT_NEAR(fan->transform().eulerAngles().y, 45, 0.01f);
    Seconds(0.2f);
    EXPECT_NEAR(fan->transform().eulerAngles().y, 90, 0.01f);
    Seconds(0.4f);
    // A fan back at its start may read as 0 or as just under 360. Adding 1 before the remainder
    // maps both close to 1, for example 359.995 to 0.995.
    EXPECT_NEAR(std::fmod(fan->transform().eulerAngles().y + 1, 360.0f), 1, 0.01f);
}

TEST_F(Props, RotateEntitySpinsWhileTheWorldIsFrozen) {
    auto* spinner = Make("Spinner", {0, 0, 0})->AddComponent<RotateEntity>();
    spinner->angle = {0, 90, 0};
    Time::timeScale = 0;
    Seconds(1);
    // A full second at 90 degrees per second, although timeScale is 0: the spin has to run on
    // unscaled time.
    EXPECT_NEAR(spinner->transform().eulerAngles().y, 90, 0.01f);
}

TEST_F(Props, FollowTargetKeepsItsOffsetOnceSixTenthsHavePassedAndPlayHasBegun) {
    GameObject* target = Make("Boss", {1, 0, 0});
    auto* follower = Make("Carrier", {1, 3, 2})->AddComponent<FollowTarget>();
    follower->target = &target->transform();
    Steps(1);
    BeginPlay();
    // The target jumps only after a step has run at the old distance. The offset is (1, 3, 2) -
    // (1, 0, 0) = (0, 3, 2), so the follower must end at (5, 3, 2).
    target->transform().SetPosition({5, 0, 0});
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(follower->transform().position().x, 1) << "waits 0.6 s of physics time";
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(follower->transform().position().x, 5);
    EXPECT_FLOAT_EQ(follower->transform().position().y, 3);
    EXPECT_FLOAT_EQ(follower->transform().position().z, 2);
}

TEST_F(Props, CustumRigBlendsEachBoneBetweenItsPosesWithTheValueClamped) {
    auto* rig = Make("Rig", {0, 0, 0})->AddComponent<CustumRig>();
    GameObject* bone = Make("Bone", {0, 0, 0}, &rig->transform());
    // The five lists run in parallel: entry 0 of each belongs to the same bone, so they need equal
    // lengths.
    rig->allTransform = {&bone->transform()};
    rig->allBeginAngle = {EulerToQuat({0, 0, 0})};
    rig->allTargetAngle = {EulerToQuat({0, 90, 0})};
    rig->allBeginPos = {{0, 0, 0}};
    rig->allTargetPos = {{2, 4, 0}};
    struct Case {
        float value, x, yaw;
    };
    // A value of 0.5 gives half of x = 2 and half of 90 degrees. 3 counts as 1 and -1 as 0, so
    // neither pushes the bone past its end poses.
    for (const Case& c : {Case{0.5f, 1, 45}, Case{3, 2, 90}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.value);
        rig->value = c.value;
        Steps(1);
        EXPECT_NEAR(bone->transform().localPosition().x, c.x, 1e-5f);
        EXPECT_NEAR(bone->transform().localEulerAngles().y, c.yaw, 0.01f);
    }
}

TEST_F(Props, EnableAnimsShowsItsObjectsAndHidesThePlayScreenOnce) {
    GameObject* playScreen = Make("PlayScreen", {0, 0, 0});
    flow->playScreen = playScreen;
    GameObject* animated = Make("Animated", {0, 0, 0});
    animated->SetActive(false);
    GameObject* host = Make("Switch", {0, 0, 0});
    auto* enable = host->AddComponent<EnableAnims>();
    // allAnims is private and designer-set: fill it as the stage loader would.
    LoadContext ctx("test");
    ctx.resolveObject = [&](std::string_view) { return animated; };
    ClassOf<EnableAnims>().FindField("allAnims")->read(enable, Json::array({"Animated"}), ctx);
    // Completes the read above, so it has to come before the step in which the component works
    // through its list.
    ctx.RunFixups();
    Steps(1);
    EXPECT_TRUE(animated->activeSelf());
    EXPECT_FALSE(playScreen->activeSelf());
    EXPECT_EQ(host->GetComponent<EnableAnims>(), nullptr);
    playScreen->SetActive(true);
    Steps(2);
    EXPECT_TRUE(playScreen->activeSelf());
}

// The groan's and the hum's sources, with a clip long enough to be heard playing.
audio::AudioSource* Source(const char* name, bool loop) {
    auto* source = GameObject::Create(name)->AddComponent<audio::AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    source->clip.path = "sounds/music";
    return source;
}

TEST_F(Props, ZombiesDriveTheGroanFromOneSecondIntoPlayUntilTheLastDies) {
    auto* groan = Make("Groan", {0, 0, 0})->AddComponent<ZombieSound>();
    groan->asc = Source("GroanSource", false);
    Ref<EnemyMovment> zombie =
        Character("Zombie", {0, 0, 0}, {.script = {Idle(100, 1)}, .zombie = true});
    Steps(1);
    EXPECT_EQ(ZombieSound::zombieCount, 1);
    Seconds(1);
    EXPECT_FALSE(groan->asc->isPlaying()) << "silent before play";
    BeginPlay();
    Seconds(0.9f);
    EXPECT_FALSE(groan->asc->isPlaying());
    // Together 1.02 s, just past the first groan. The second spent before BeginPlay has not
    // counted, or the source would have been playing at the check above.
    Seconds(0.12f);
    EXPECT_TRUE(groan->asc->isPlaying()) << "the first groan 1 s into play";
    EXPECT_FLOAT_EQ(groan->asc->volume(), 0.5f * MusicSettings::Value);

    Destroy(&zombie->gameObject());
    Steps(2);
    EXPECT_EQ(ZombieSound::zombieCount, 0);
    EXPECT_FALSE(groan->isPlaying());
    EXPECT_FALSE(groan->asc->isPlaying());
}

TEST_F(Props, TheDroneHumPlaysWhileDronesAreLeftAndNeverStartsAgain) {
    auto* hum = Make("Hum", {0, 0, 0})->AddComponent<DroneSound>();
    hum->asc = Source("HumSource", true);
    EXPECT_EQ(DroneSound::droneCount, 0) << "reset at creation";
    // Set only after the component exists, because creating a DroneSound puts the shared count
    // back to 0.
    DroneSound::droneCount = 2;  // two balloons counted themselves
    Steps(2);
    EXPECT_FALSE(hum->asc->isPlaying()) << "silent before play";
    BeginPlay();
    Steps(1);
    EXPECT_TRUE(hum->asc->isPlaying());
    EXPECT_FLOAT_EQ(hum->asc->volume(), 0.25f * MusicSettings::Value);
    DroneSound::droneCount = 1;
    Steps(1);
    EXPECT_TRUE(hum->asc->isPlaying());
    DroneSound::droneCount = 0;
    Steps(1);
    EXPECT_FALSE(hum->asc->isPlaying());
    Seconds(0.5f);
    EXPECT_FALSE(hum->asc->isPlaying());
}

}  // namespace
}  // namespace motion_test
