/*
 * Drives animators through whole game frames in a headless run and checks the pose, state,
 * triggers and events that result. The fixture writes clips, a controller and a one-rig scene as
 * JSON, then each test spawns the rig with its own animator fields and advances time in steps of
 * 0.1 s. Spawn must come before Arm, Hand and Listener, since these go through the rig that the
 * latest spawn found. The last test runs a game of its own on faulty assets and reads what the log
 * captured.
 */
#include <gtest/gtest.h>

#include "platform/anim/Anim.h"
#include "platform/headless/HeadlessGame.h"

using namespace core;
using anim::Animator;
using headless::HeadlessGame;

namespace {

// Receives clip events and carries a field for property tracks.
class ClipListener : public Component {
public:
    // Goes up by one for each clip event that reaches Ping, so the difference between two reads
    // tells how often playback crossed the event.
    int pings = 0;
    float level = 0;
    static void Reflect(ClassBuilder<ClipListener>& c) {
        // These strings are what the clip JSON refers to: "level" in the property track of
        // "Clips/Cycle" and "Ping" in the events. They must change together.
        c.Field("level", &ClipListener::level).Method("Ping", &ClipListener::Ping);
    }
    void Ping() { ++pings; }
};
ARCHERY_CLASS(ClipListener);

// Seconds per frame. The clips last 1 s, so n frames at normal speed move a 0-to-1 slide to n /
// 10.
constexpr float kFrame = 0.1f;

// A rig "Rig" with a child "Arm" (path "Arm") and a grandchild "Hand" (found by name).
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Hold and Far have a single key each, so their poses are constant at x = 0 and x = 2.
        // During a fade from one to the other, x is simply 2 times the blend weight.
        game_.WriteAsset("Clips/Hold", R"({"class": "AnimationClip", "length": 1,
            "tracks": [{"path": "Arm", "position": [[0, 0, 0, 0]]}]})");
        game_.WriteAsset("Clips/Far", R"({"class": "AnimationClip", "length": 1,
            "tracks": [{"path": "Arm", "position": [[0, 2, 0, 0]]}]})");
        // x runs 0 to 1 over the clip; the hand turns; "Ping" at 0.5 s.
        game_.WriteAsset("Clips/Slide", R"({"class": "AnimationClip", "length": 1,
            "tracks": [{"path": "Arm", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]},
                       {"path": "Hand", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}],
            "events": [{"time": 0.5, "method": "Ping"}]})");
        // The empty path aims the property track at the rig itself, where the listener sits. Level
        // runs 0 to 10 while x runs 0 to 1, so it should read ten times x. The event at time 0
        // lies on the loop's seam and is met at the first start and again at each wrap.
        game_.WriteAsset("Clips/Cycle", R"({"class": "AnimationClip", "length": 1, "loop": true,
            "tracks": [{"path": "Arm", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}],
            "properties": [{"path": "", "component": "ClipListener", "field": "level", "keys": [[0, 0], [1, 10]]}],
            "events": [{"time": 0, "method": "Ping"}]})");
        // "Slide" and "Once" share a clip but differ in how they end: "Once" has a transition
        // without a trigger back to "Hold", while "Slide" has none and stays on its last pose.
        // "Go" is taken from any state, "Once" only from "Hold".
        game_.WriteAsset("Anim/Test", R"({"class": "AnimatorController", "defaultState": "Hold",
            "states": [{"name": "Hold", "clip": "Clips/Hold"}, {"name": "Far", "clip": "Clips/Far"},
                       {"name": "Slide", "clip": "Clips/Slide"}, {"name": "Cycle", "clip": "Clips/Cycle"},
                       {"name": "Once", "clip": "Clips/Slide"}],
            "transitions": [{"from": "Any", "trigger": "Go", "to": "Far", "duration": 0.5},
                            {"from": "Hold", "trigger": "Once", "to": "Once", "duration": 0},
                            {"from": "Once", "to": "Hold", "duration": 0}]})");
        ASSERT_TRUE(game_.Start());
    }

    // The text in fields is spliced in right after the controller entry, so it must start with a
    // comma, as in `, "defaultState": "Far"`. The scene file is rewritten on each call, which lets
    // one test spawn several differently configured rigs in turn.
    Animator* Spawn(const std::string& fields = "", bool active = true) {
        std::string scene =
            R"({"objects": [{"name": "Rig", "active": )" + std::string(active ? "true" : "false") +
            R"(, "components": [{"type": "Animator", "controller": "Anim/Test")" + fields +
            R"(}, {"type": "ClipListener"}],
              "children": [{"name": "Arm", "position": [0, 0, 7], "children": [{"name": "Hand"}]}]}]})";
        game_.WriteAsset("Scenes/Rig", scene);
        EXPECT_TRUE(game_.LoadScene("Rig"));
        rig_ = nullptr;
        // Inactive objects have to be included, because one test spawns the rig switched off and
        // still needs rig_ to be set.
        for (auto* a : GameObject::FindObjectsOfType<Animator>(true)) rig_ = &a->gameObject();
        return rig_ ? rig_->GetComponent<Animator>() : nullptr;
    }
    // The bone is looked up by path on each call, so a bone created during the test is found
    // without refreshing anything. The bone must exist at that moment, as the result is
    // dereferenced.
    Transform& Arm() { return *rig_->transform().Find("Arm"); }
    Transform& Hand() { return *rig_->transform().Find("Arm/Hand"); }
    ClipListener& Listener() { return *rig_->GetComponent<ClipListener>(); }

    HeadlessGame game_;
    GameObject* rig_ = nullptr;
};

TEST_F(AnimatorTest, TriggerCrossFadesIntoItsState) {
    Animator* a = Spawn();
    ASSERT_NE(a, nullptr);
    game_.Frames(1, kFrame);
    // The scene puts the arm at z = 7. The key of "Hold" gives all three axes at time 0, so after
    // one frame z is 0 as well as x.
    EXPECT_EQ(a->currentState(), "Hold");
    EXPECT_NEAR(Arm().localPosition().x, 0, 1e-5);
    // Channels a clip does not animate keep their scene values.
    EXPECT_NEAR(Arm().localPosition().z, 0, 1e-5);

    a->SetTrigger("Go");
    EXPECT_TRUE(a->IsTriggerSet("Go"));
    // One frame does three things: it uses up the trigger, makes "Far" the current state, and
    // advances the fade. The weight is then 0.1 / 0.5 = 0.2. The current state is thus the target
    // from the fade's first frame, not from its end.
    game_.Frames(1, kFrame);
    EXPECT_EQ(a->currentState(), "Far");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_NEAR(Arm().localPosition().x, 2 * 0.2f, 1e-4);  // 0.1 s of a 0.5 s fade
    // With these four frames the fade reaches its full 0.5 s, so only the pose of "Far" is left.
    game_.Frames(4, kFrame);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(Arm().localPosition().x, 2, 1e-4);
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatTakesIt) {
    // The component's own default state takes precedence over "Hold", the default in the
    // controller.
    Animator* a = Spawn(R"(, "defaultState": "Far")");
    game_.Frames(1, kFrame);
    a->SetTrigger("Once");  // only "Hold" leaves on it
    // A trigger that no transition takes is not dropped at the end of a frame. It stays set until
    // a state uses it or ResetTrigger clears it.
    game_.Frames(2, kFrame);
    EXPECT_EQ(a->currentState(), "Far");
    EXPECT_TRUE(a->IsTriggerSet("Once"));
    a->ResetTrigger("Once");
    EXPECT_FALSE(a->IsTriggerSet("Once"));
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndNegativePlaysBackwards) {
    struct Case {
        float speed;
        float expectedX;  // after 0.3 s in "Slide"
    };
    // In "Slide" x equals the clip time and the hand has turned 90 degrees times that. Backwards
    // cases count down from the end: speed -1 gives 1 - 0.3 = 0.7 and speed -0.5 gives 1 - 0.15 =
    // 0.85. Speed 0 stays at the start.
    for (Case c :
         {Case{1, 0.3f}, Case{2, 0.6f}, Case{-1, 0.7f}, Case{0, 0.0f}, Case{-0.5f, 0.85f}}) {
        SCOPED_TRACE(c.speed);
        Animator* a = Spawn(R"(, "defaultState": "Slide")");
        a->speed = c.speed;
        a->Play("Slide");  // entered with the speed's direction: backwards starts at the end
        game_.Frames(3, kFrame);
        EXPECT_NEAR(Arm().localPosition().x, c.expectedX, 1e-4);
        EXPECT_NEAR(Hand().localEulerAngles().y, 90 * c.expectedX, 1e-2);
    }
}

TEST_F(AnimatorTest, ExitTransitionFollowsWhenTheClipEnds) {
    Animator* a = Spawn();
    a->SetTrigger("Once");
    // Five frames cover at most 0.5 s of the 1 s clip, so "Once" is still playing. Six more bring
    // the total to 1.1 s, past the clip's end, and the transition without a trigger has been
    // taken.
    game_.Frames(5, kFrame);
    EXPECT_EQ(a->currentState(), "Once");
    game_.Frames(6, kFrame);
    EXPECT_EQ(a->currentState(), "Hold");
    EXPECT_NEAR(Arm().localPosition().x, 0, 1e-5);
}

TEST_F(AnimatorTest, EventFiresOncePerCrossingInEitherDirection) {
    Animator* a = Spawn(R"(, "defaultState": "Slide")");
    // Four frames end at 0.4 s and the next two at 0.6 s, so no checked moment lies on the event
    // at 0.5 s, where rounding would decide the count.
    game_.Frames(4, kFrame);
    EXPECT_EQ(Listener().pings, 0);
    game_.Frames(2, kFrame);
    EXPECT_EQ(Listener().pings, 1);
    a->speed = 0;  // stalled on the far side: nothing crosses
    game_.Frames(5, kFrame);
    EXPECT_EQ(Listener().pings, 1);
    a->speed = -1;  // back over the event
    game_.Frames(2, kFrame);
    EXPECT_EQ(Listener().pings, 2);
    // Playback stands at 0.4 s, so ten frames back would overshoot the start by 0.6 s. The clip
    // does not loop, so time stops at 0 and the event is not met again. The ten forward frames
    // below then cross it a third time.
    game_.Frames(10, kFrame);  // held at the start
    EXPECT_EQ(Listener().pings, 2);
    a->speed = 1;
    game_.Frames(10, kFrame);
    EXPECT_EQ(Listener().pings, 3);
}

TEST_F(AnimatorTest, LoopWrapsAndFiresItsStartEventEveryCycle) {
    Animator* a = Spawn(R"(, "defaultState": "Cycle")");
    // 1.2 s into a 1 s loop leaves a state time of 0.2 s, hence x = 0.2 and level = 0.2 * 10.
    game_.Frames(12, kFrame);
    EXPECT_NEAR(a->stateTime(), 0.2f, 1e-4);
    EXPECT_NEAR(Arm().localPosition().x, 0.2f, 1e-4);
    EXPECT_NEAR(Listener().level, 2.0f, 1e-3);  // a designer field animated by name
    EXPECT_EQ(Listener().pings, 2);             // the start of cycles one and two
    // The total is now 2.2 s. The third cycle began at 2.0 s and brought the third ping.
    game_.Frames(10, kFrame);
    EXPECT_EQ(Listener().pings, 3);

    a->speed = -1;  // backwards the loop wraps from its start to its end
    // From 0.2 s, going back 0.3 s passes the start and wraps to 0.9 s. The event at time 0 is
    // crossed once on the way, which makes four.
    game_.Frames(3, kFrame);
    EXPECT_NEAR(a->stateTime(), 0.9f, 1e-4);
    EXPECT_EQ(Listener().pings, 4);
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorDoesNotAdvance) {
    Animator* a = Spawn(R"(, "defaultState": "Slide")", false);
    game_.Frames(5, kFrame);
    EXPECT_NEAR(Arm().localPosition().x, 0, 1e-5);
    rig_->SetActive(true);
    // Two frames give exactly 0.2, so the five frames spent inactive have added nothing to the
    // clip time.
    game_.Frames(2, kFrame);
    EXPECT_NEAR(Arm().localPosition().x, 0.2f, 1e-4);

    a->SetEnabled(false);
    // While disabled, the arm keeps the last pose written and does not return to its scene
    // position.
    game_.Frames(3, kFrame);
    EXPECT_NEAR(Arm().localPosition().x, 0.2f, 1e-4);
    // Switched on again it starts its default state from the beginning.
    a->SetEnabled(true);
    game_.Frames(1, kFrame);
    EXPECT_NEAR(Arm().localPosition().x, 0.1f, 1e-4);
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheWorldIsFrozen) {
    Animator* scaled = Spawn(R"(, "defaultState": "Slide")");
    // The time scale is static and outlives this test, so it is set back to 1 at the end. The
    // checks in between are EXPECT, which continue after a failure, so that reset is still
    // reached.
    Time::timeScale = 0;
    game_.Frames(3, kFrame);
    EXPECT_NEAR(scaled->stateTime(), 0, 1e-6);
    // Spawned while the scale is still 0, so its 0.3 s can only come from unscaled time.
    Animator* unscaled = Spawn(R"(, "defaultState": "Slide", "updateMode": "UnscaledTime")");
    game_.Frames(3, kFrame);
    EXPECT_NEAR(unscaled->stateTime(), 0.3f, 1e-4);
    Time::timeScale = 1;
}

TEST_F(AnimatorTest, LostBoneIsFoundAgain) {
    Animator* a = Spawn(R"(, "defaultState": "Slide")");
    game_.Frames(1, kFrame);
    Destroy(&Hand().gameObject());
    // This frame runs with no hand at all: the rotation track has no target, yet the clip must go
    // on.
    game_.Frames(1, kFrame);
    GameObject* fresh = GameObject::Create("Hand", &Arm());
    game_.Frames(1, kFrame);
    // Clip time kept running while the bone was gone, so after three frames the new hand is at 90
    // * 0.3 = 27 degrees, not at the start of the turn.
    EXPECT_NEAR(fresh->transform().localEulerAngles().y, 90 * 0.3f, 1e-2);
    EXPECT_EQ(a->currentState(), "Slide");
}

TEST_F(AnimatorTest, KeepsPlayingWhenTheAssetCacheIsCleared) {
    Animator* a = Spawn(R"(, "defaultState": "Cycle")");
    game_.Frames(2, kFrame);
    Assets::ClearCache();  // as tests and tools do while a scene runs
    game_.Frames(2, kFrame);
    EXPECT_EQ(a->currentState(), "Cycle");
    // Four frames add up to 0.4. A restart after the clearing would have given 0.2.
    EXPECT_NEAR(Arm().localPosition().x, 0.4f, 1e-4);
}

TEST(AnimatorContent, BadContentIsReportedByFileAndFieldAndTheRestPlays) {
    HeadlessGame game;
    // The rig in this scene has only an Animator, so nothing on it can receive "Wave" when
    // playback passes 0.1 s.
    game.WriteAsset("Clips/Good", R"({"class": "AnimationClip", "length": 1,
        "tracks": [{"path": "Arm", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}],
        "events": [{"time": 0.1, "method": "Wave"}]})");
    // The second track names a bone the rig lacks, and the event at 3 s lies beyond the 1 s
    // length. The first track is sound and puts the arm at x = 5, which later shows that one bad
    // track does not silence the others.
    game.WriteAsset("Clips/BadBone", R"({"class": "AnimationClip", "length": 1,
        "tracks": [{"path": "Arm", "position": [[0, 5, 0, 0]]}, {"path": "Tail", "rotation": [[0, 1, 2, 3]]}],
        "events": [{"time": 3, "method": "Ping"}]})");
    // The first key has three numbers where a position key needs four, a time and three
    // coordinates. The third key, at 0.2 s, follows one at 0.5 s and so breaks the time order.
    game.WriteAsset("Clips/BadKeys", R"({"class": "AnimationClip", "length": 1,
        "tracks": [{"path": "Arm", "position": [[0, 1, 2], [0.5, 0, 0, 0], [0.2, 1, 1, 1]]}]})");
    // Each fault has its own index for the log to name: states[1] has a missing clip,
    // transitions[1] leaves "Any" without a trigger, and transitions[2] leads to an unknown state.
    // The first transition is valid and is used below to enter "Gone".
    game.WriteAsset("Anim/Broken", R"({"class": "AnimatorController", "defaultState": "Good",
        "states": [{"name": "Good", "clip": "Clips/Good"}, {"name": "Gone", "clip": "Clips/Nope"},
                   {"name": "Odd", "clip": "Clips/BadBone"}, {"name": "Keys", "clip": "Clips/BadKeys"}],
        "transitions": [{"from": "Any", "trigger": "Gone", "to": "Gone"}, {"from": "Any", "to": "Good"},
                        {"from": "Good", "trigger": "x", "to": "Nowhere"}]})");
    game.WriteAsset("Scenes/Broken", R"({"objects": [
        {"name": "Rig", "components": [{"type": "Animator", "controller": "Anim/Broken"}],
         "children": [{"name": "Arm"}]},
        {"name": "Orphan", "components": [{"type": "Animator", "controller": "Anim/Missing"}]}]})");
    ASSERT_TRUE(game.Start());
    Log::StartCapture();
    game.LoadScene("Broken");
    Animator* a = GameObject::Find("Rig")->GetComponent<Animator>();
    // Set twice on purpose: the unknown trigger must appear in the log once, not once per call.
    a->SetTrigger("Dance");
    a->SetTrigger("Dance");
    game.Frames(5, kFrame);
    std::string log = Log::StopCapture();

    auto has = [&](const std::string& text) { return log.find(text) != std::string::npos; };
    EXPECT_TRUE(
        has("Anim/Broken.json: object 'Anim/Broken': field 'states[1].clip': missing clip "
            "'Clips/Nope'"))
        << log;
    EXPECT_TRUE(
        has("Clips/BadBone.json: object 'Rig': field 'tracks[1].path': no bone 'Tail' below 'Rig'"))
        << log;
    EXPECT_TRUE(has("Clips/BadBone.json: object 'Clips/BadBone': field 'events[0]'")) << log;
    EXPECT_TRUE(has("Clips/BadKeys.json: object 'Clips/BadKeys': field 'tracks[0].position[0]'"))
        << log;
    EXPECT_TRUE(has("field 'tracks[0].position[2]': keys must be in time order")) << log;
    EXPECT_TRUE(has("field 'transitions[1]': a transition from \"Any\" needs a trigger")) << log;
    EXPECT_TRUE(has("field 'transitions[2]': no state named 'Nowhere'")) << log;
    EXPECT_TRUE(
        has("object 'Orphan': field 'controller': missing animator controller 'Anim/Missing'"))
        << log;
    // The second search starts one character after the first hit, so it finds only a further
    // report.
    size_t first = log.find("no trigger 'Dance'");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("no trigger 'Dance'", first + 1), std::string::npos) << "reported once";
    EXPECT_TRUE(has("object 'Rig': clip event 'Wave' has no receiver")) << log;

    // The good state plays; a state without its clip holds the rest pose.
    EXPECT_NEAR(GameObject::Find("Arm")->transform().localPosition().x, 0.5f, 1e-4);
    a->SetTrigger("Gone");
    // The scene gives the arm no position, so its rest pose is x = 0. Moving there from 0.5 shows
    // that a state with no clip does not freeze the previous pose.
    game.Frames(2, kFrame);
    EXPECT_EQ(a->currentState(), "Gone");
    EXPECT_NEAR(GameObject::Find("Arm")->transform().localPosition().x, 0, 1e-4);
    a->Play("Odd");
    game.Frames(1, kFrame);
    EXPECT_NEAR(GameObject::Find("Arm")->transform().localPosition().x, 5, 1e-4);
}

}  // namespace
