/*
 * Drives a headless game frame by frame and checks when component callbacks, delayed calls,
 * coroutines and destroys take effect. Recorder components write into the static MomentLog, while
 * the helper components below keep their own counters and times for the tests to compare. A test
 * starts a HeadlessGame, loads kScene or builds objects by hand, then advances a chosen number of
 * frames before it looks. Static state such as the log, the Keeper fields and runStarts outlives a
 * single game, so tests clear it or compare against an earlier value.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessGame.h"
#include "tests/platform/core/Recorder.h"

using namespace core;
using headless::HeadlessGame;

ARCHERY_CLASS(Recorder);

namespace {

// Keeps the first instance for the whole run and destroys later copies, as persistent managers do.
class Keeper : public Component {
public:
    static inline Ref<Keeper> me;
    // Counts later copies too, because Awake raises it before the duplicate check.
    static inline int awakes = 0;
    void Awake() override {
        ++awakes;
        KeepFirstInstance(me, *this);
    }
};

int runStarts = 0;
// The bool exists only to give the registration an initializer that runs at program start, before
// a test can start a game.
const bool kCountsRunStarts = OnRunStart([] { ++runStarts; });
ARCHERY_CLASS(Keeper);

// Runs one scaled, one unscaled and one endless coroutine side by side. A done time of -1 means
// that the wait has not ended.
class Waiter : public Component {
public:
    float scaledDone = -1, unscaledDone = -1;
    int frames = 0;
    void Start() override {
        StartCoroutine(Scaled());
        StartCoroutine(Unscaled());
        StartCoroutine(Counting());
    }
    Routine Scaled() {
        // Waits on scaled time but notes unscaled time, so the result shows how long a freeze held
        // the wait up.
        co_await WaitForSeconds(1);
        scaledDone = Time::unscaledTime;
    }
    Routine Unscaled() {
        // Ends only when the inner routine does, which checks that the outer one is resumed
        // through the nesting.
        co_await Nested();
        unscaledDone = Time::unscaledTime;
    }
    Routine Nested() { co_await WaitForSecondsRealtime(1); }
    Routine Counting() {
        for (;;) {
            ++frames;
            // Without this yield the loop would never give control back to the game.
            co_await NextFrame{};
        }
    }
};

// Asks, in one of its frame calls, for a delayed call and a delayed destroy
// of `delay` seconds, and notes the scaled time of the asking and the firing.
class Asker : public Component {
public:
    float delay = 1, askedAt = -1, firedAt = -1, goneAt = -1;
    int askInFrame = 3;
    Ref<GameObject> doomed;

    // Invoke finds its target by text, so the name given here must match the one used in Update.
    static void Reflect(ClassBuilder<Asker>& c) { c.Method("Fire", &Asker::Fire); }
    void Update() override {
        if (Time::frameCount == askInFrame) {
            askedAt = Time::time;
            // The call and the destroy are asked in the same frame with the same delay, so both
            // come due together.
            Invoke("Fire", delay);
            doomed = GameObject::Create("doomed");
            Destroy(doomed.Get(), delay);
        }
        // An unset handle also reads as absent, so askedAt must be checked first; goneAt < 0 keeps
        // the first time seen.
        if (askedAt >= 0 && !doomed && goneAt < 0) goneAt = Time::time;
    }
    void Fire() { firedAt = Time::time; }
};
ARCHERY_CLASS(Asker);

// One active object with an inactive child, one object whose component is disabled, and the
// Keeper: the cases the tests tell apart.
const char* kScene = R"({
  "objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "A"}],
     "children": [{"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "H"}]}]},
    {"name": "B", "components": [{"type": "Recorder", "label": "B", "enabled": false}]},
    {"name": "Keeper", "components": [{"type": "Keeper"}]}
  ]})";

}  // namespace

TEST(Moments, OrderAcrossASceneLoadAndAnInstantiate) {
    HeadlessGame game;
    game.WriteAsset("Scenes/Test", kScene);
    game.WriteAsset("Thing",
                    R"({"name": "Thing", "components": [{"type": "Recorder", "label": "T"}]})");
    ASSERT_TRUE(game.Start());
    MomentLog::Clear();
    ASSERT_TRUE(game.LoadScene("Test"));
    // Creation and activation at load; the disabled component is still created.
    EXPECT_EQ(MomentLog::lines, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake"}));
    game.Frames(1);
    // The two lines must be neighbours: the load left three lines, so A.Start is at index 3 and
    // A.Update at 4.
    EXPECT_EQ(MomentLog::IndexOf("A.Start") + 1, MomentLog::IndexOf("A.Update"));
    EXPECT_EQ(MomentLog::Count("B.Start"), 0);
    EXPECT_EQ(MomentLog::Count("H.Awake"), 0);

    MomentLog::Clear();
    // Awake and OnEnable run before Instantiate returns; Start waits for the next frame.
    GameObject* thing = Assets::Instantiate(Assets::LoadTemplate("Thing"));
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(MomentLog::lines, (std::vector<std::string>{"T.Awake", "T.OnEnable"}));
    game.Frames(1);
    EXPECT_EQ(MomentLog::IndexOf("T.Start") + 1, MomentLog::IndexOf("T.Update"));

    // An object first activated later is created then.
    MomentLog::Clear();
    GameObject::Find("A")->transform().Find("Hidden")->gameObject().SetActive(true);
    EXPECT_EQ(MomentLog::lines, (std::vector<std::string>{"H.Awake", "H.OnEnable"}));
}

TEST(Moments, InactiveObjectsAndDisabledComponentsGetNoFrameCalls) {
    HeadlessGame game;
    game.WriteAsset("Scenes/Test", kScene);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.LoadScene("Test"));
    // At 0.02 s one fixed step falls into each frame, so steps and frames can both be expected to
    // be 10.
    game.Frames(10, 0.02f);
    auto* a = GameObject::Find("A")->GetComponent<Recorder>();
    auto* b = GameObject::Find("B")->GetComponent<Recorder>();
    EXPECT_EQ(a->frames, 10);
    EXPECT_EQ(a->lateFrames, 10);
    EXPECT_EQ(a->fixedSteps, 10);
    EXPECT_EQ(b->frames + b->fixedSteps + b->lateFrames, 0);
    a->gameObject().SetActive(false);
    b->SetEnabled(true);
    game.Frames(5, 0.02f);
    EXPECT_EQ(a->frames, 10);
    EXPECT_EQ(b->frames, 5);
    // Only B's Recorder is left: A and Hidden are inactive, and Keeper has no Update.
    EXPECT_EQ(World::Current().dispatchedCount(kMomentUpdate), 1u);
}

TEST(Moments, TimeScaleZeroFreezesStepsDelayedCallsAndScaledWaits) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    GameObject* o = GameObject::Create("o");
    auto* recorder = o->AddComponent<Recorder>();
    auto* waiter = o->AddComponent<Waiter>();
    // One frame lets Start run, so the coroutines are already waiting when time is frozen.
    game.Frames(1, 0.02f);
    recorder->Invoke("Ping", 0.1f);
    Time::timeScale = 0;
    int steps = recorder->fixedSteps;
    // 2 s in steps of 0.02 s are 100 frames, which the endless routine must all have seen.
    game.RunFor(2.0f, 0.02f);
    EXPECT_EQ(recorder->fixedSteps, steps);
    EXPECT_EQ(recorder->calls, 0);
    EXPECT_LT(waiter->scaledDone, 0);
    EXPECT_GT(waiter->unscaledDone, 0.99f);  // unscaled waits go on, nested routines too
    EXPECT_GE(waiter->frames, 100);

    Time::timeScale = 1;
    game.RunFor(1.05f, 0.02f);
    EXPECT_EQ(recorder->calls, 1);
    // About 0.02 s before the freeze, 2 s frozen and 1 s of scaled waiting give roughly 3 s on the
    // unscaled clock.
    EXPECT_GT(waiter->scaledDone, 2.9f);
}

TEST(Moments, RoutinesStopWithTheirComponentAndObject) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    GameObject* o = GameObject::Create("o");
    auto* waiter = o->AddComponent<Waiter>();
    game.Frames(3);
    int frames = waiter->frames;
    o->SetActive(false);
    game.Frames(3);
    EXPECT_EQ(waiter->frames, frames);
    o->SetActive(true);
    Destroy(o);
    game.Frames(3);  // nothing runs on a destroyed owner
}

TEST(Moments, SceneReloadKeepsThePersistentObjectOnce) {
    HeadlessGame game;
    game.WriteAsset("Scenes/Test", kScene);
    ASSERT_TRUE(game.Start());
    // Earlier tests load the same scene and leave these statics set, so the count has to begin
    // again before the load.
    Keeper::me.Reset();
    Keeper::awakes = 0;
    ASSERT_TRUE(game.LoadScene("Test"));
    Ref<Keeper> first = Keeper::me;
    Ref<GameObject> a = GameObject::Find("A");
    game.Frames(1);
    // Unlike game.LoadScene, this only asks for the load, so the old scene can still be seen on
    // the next line.
    SceneManager::LoadScene("Test");
    EXPECT_TRUE(a);  // the load waits for the end of the frame
    game.Frames(2);
    EXPECT_FALSE(a);
    // The copy from the second load wakes as well before it is destroyed: 1 + 1 = 2, yet one
    // Keeper remains.
    EXPECT_EQ(Keeper::awakes, 2);
    EXPECT_EQ(Keeper::me.Get(), first.Get());
    EXPECT_EQ(GameObject::FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Test");
}

TEST(Moments, EveryRunStartsWithTheRegisteredResets) {
    // Other tests start games too, so only the difference counts: before + 1, then before + 2.
    const int before = runStarts;
    for (int run = 1; run <= 2; ++run) {
        HeadlessGame game;
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(runStarts, before + run);
    }
}

TEST(Moments, DelayedCallsByNameAndRepeating) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    auto* r = GameObject::Create("o")->AddComponent<Recorder>();
    game.Frames(1, 0.1f);
    r->Invoke("Ping", 0.25f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // Two frames make 0.2 s, short of 0.25 s; the third reaches 0.3 s and fires.
    game.Frames(2, 0.1f);
    EXPECT_EQ(r->calls, 0);
    game.Frames(1, 0.1f);
    EXPECT_EQ(r->calls, 1);
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    // First due after 0.1 s and then every 0.1 s, so five frames add five calls to the one already
    // made.
    game.Frames(5, 0.1f);
    EXPECT_EQ(r->calls, 6);
    r->CancelInvoke("Ping");
    game.Frames(5, 0.1f);
    EXPECT_EQ(r->calls, 6);
    // An unknown name is reported in the log. The capture spans the next frame, so the message is
    // caught whether it comes at the asking or when due.
    Log::StartCapture();
    r->Invoke("NoSuchMethod", 0);
    game.Frames(1);
    EXPECT_NE(Log::StopCapture().find("no method NoSuchMethod"), std::string::npos);
}

TEST(Moments, ADelayAskedInAFrameCallEndsAtTheFirstFrameThatFullyPassedIt) {
    // (delay, frame time): the chest's 4.2 s at 60 Hz, a one-frame delay, delays that are whole
    // and broken numbers of frames.
    const std::pair<float, float> cases[] = {{4.2f, 1 / 60.0f}, {1 / 60.0f, 1 / 60.0f},
                                             {0.25f, 0.1f},     {0.3f, 0.1f},
                                             {2.0f, 0.02f},     {0.71f, 1 / 30.0f}};
    for (auto [delay, dt] : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << delay << " at " << dt);
        HeadlessGame game;
        ASSERT_TRUE(game.Start());
        auto* asker = GameObject::Create("asker")->AddComponent<Asker>();
        asker->delay = delay;
        // The extra second covers the two frames before the asking and the frame after the firing
        // in which the object reads as gone.
        game.RunFor(delay + 1, dt);
        ASSERT_GE(asker->firedAt, 0);
        // The object is gone at the end of the frame the destroy came due, so
        // it reads as gone one frame later.
        ASSERT_GE(asker->goneAt, 0);
        EXPECT_GE(asker->firedAt - asker->askedAt, delay - 1e-3f);
        // With 0.25 s at 0.1 s per frame the call comes 0.3 s after the asking, inside 0.249 to
        // 0.349. With 0.3 s it must also come at 0.3, as 0.4 would break the upper limit of 0.399.
        EXPECT_LT(asker->firedAt - asker->askedAt, delay + dt - 1e-3f);
        EXPECT_NEAR(asker->goneAt - asker->firedAt, dt, 1e-3f);
    }
}
