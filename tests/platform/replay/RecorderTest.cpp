#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <random>

#include "platform/headless/AllocationCount.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/Image.h"
#include "platform/replay/FrameRing.h"
#include "platform/replay/Recorder.h"

using namespace core;
using headless::HeadlessGame;
using replay::Drawable;
using replay::FrameRing;
using replay::Pose;
using replay::Recorder;

namespace {

constexpr float kFrame = 1.0f / 60;

GameObject* Box(const std::string& name, Vector3 at, Color colour = {1, 0, 0, 1}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<render::MeshRenderer>()->SetMaterial({.color = colour, .unlit = true});
    return o;
}

// The positions of the meshes on show, by colour (each test box has its own).
std::vector<std::pair<uint32_t, Vector3>> Shown(const Recorder& recorder) {
    std::vector<std::pair<uint32_t, Vector3>> shown;
    recorder.ForEachShown([&](const Drawable&, const Pose& pose) {
        const uint32_t rgb = (pose.color[0] << 16) | (pose.color[1] << 8) | pose.color[2];
        shown.emplace_back(rgb, Vector3(pose.Matrix()[3]));
    });
    return shown;
}

bool ShowsAt(const Recorder& recorder, uint32_t rgb, Vector3 at) {
    for (auto& [colour, position] : Shown(recorder))
        if (colour == rgb && glm::distance(position, at) < 1e-3f) return true;
    return false;
}

// What playback shows at a place: the mesh or sprite, its colour and its layer.
struct Look {
    std::string asset;
    uint32_t rgb = 0;
    int layer = -1;
    bool operator==(const Look&) const = default;
};

std::optional<Look> LookAt(const Recorder& recorder, Vector3 at) {
    std::optional<Look> found;
    recorder.ForEachShown([&](const Drawable& d, const Pose& pose) {
        if (glm::distance(Vector3(pose.Matrix()[3]), at) > 1e-3f) return;
        found =
            Look{recorder.Name(d.asset),
                 uint32_t(pose.color[0] << 16) | (pose.color[1] << 8) | pose.color[2], pose.layer};
    });
    return found;
}

bool ShowsColour(const Recorder& recorder, uint32_t rgb) {
    for (auto& [colour, position] : Shown(recorder))
        if (colour == rgb) return true;
    return false;
}

}  // namespace

TEST(FrameRing, HoldsTheNewestFramesIntactAndDropsTheOldestToMakeRoom) {
    FrameRing ring(1000, 16);
    std::mt19937 random(7);
    std::vector<uint64_t> dropped;
    uint64_t next = 0;
    for (int i = 0; i < 500; ++i) {
        std::vector<std::byte> frame(random() % 300 + 1, std::byte(next & 0xff));
        ASSERT_TRUE(ring.Append(frame, static_cast<float>(next), next,
                                [&](const FrameRing::Frame& f) { dropped.push_back(f.number); }));
        ++next;
        // Every frame held still reads as written, oldest to newest, none overlapping.
        size_t bytes = 0;
        for (size_t k = 0; k < ring.count(); ++k) {
            const auto& f = ring.at(k);
            EXPECT_EQ(f.number, next - ring.count() + k);
            for (std::byte b : ring.Data(f))
                ASSERT_EQ(b, std::byte(f.number & 0xff)) << "frame " << f.number;
            bytes += f.size;
        }
        EXPECT_LE(bytes, 1000u);
        EXPECT_LE(ring.count(), 16u);
    }
    // Dropped in order, exactly those no longer held.
    for (size_t k = 0; k < dropped.size(); ++k) EXPECT_EQ(dropped[k], k);
    EXPECT_EQ(dropped.size() + ring.count(), next);

    EXPECT_EQ(ring.FirstAtOrAfter(ring.Oldest().time - 5), 0u);
    EXPECT_EQ(ring.FirstAtOrAfter(ring.Newest().time), ring.count() - 1);
    EXPECT_EQ(ring.FirstAtOrAfter(ring.Newest().time + 0.5f), ring.count());
    std::vector<std::byte> huge(1000);
    EXPECT_FALSE(ring.Append(huge, 0, next, [](const FrameRing::Frame&) {}));
}

// A box that moves, one that is destroyed and one that appears: playback
// shows each as it was at the time on show, with the world held still, and
// stopping leaves the world as it was.
TEST(Recorder, PlaysBackWhatWasDrawnThenWithTheWorldHeldStill) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    Recorder* recorder = Recorder::Current();
    ASSERT_NE(recorder, nullptr);

    GameObject* mover = Box("mover", {0, 0, 0}, Color{1, 0, 0, 1});
    GameObject* glass = Box("glass", {5, 0, 0}, Color{0, 1, 0, 1});
    GameObject* falling = Box("falling", {0, 10, 0}, Color{0, 0, 1, 1});
    falling->AddComponent<Rigidbody>();
    float tenth = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        mover->transform().SetPosition({frame * 0.1f, 0, 0});
        if (frame == 10) tenth = Time::unscaledTime + kFrame;  // the time frame 10 is recorded at
        if (frame == 30) {
            Destroy(glass);
            Box("debris", {5, 1, 0}, Color{1, 1, 0, 1});
        }
        game.Frames(1, kFrame);
    }
    const Vector3 fallenTo = falling->transform().position();
    EXPECT_LT(fallenTo.y, 9.5f);

    ASSERT_TRUE(recorder->Play(tenth, 1));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(ShowsAt(*recorder, 0xff0000, {1.0f, 0, 0}));
    EXPECT_TRUE(ShowsAt(*recorder, 0x00ff00, {5, 0, 0}));  // destroyed since, shown as it was
    EXPECT_FALSE(ShowsColour(*recorder, 0xffff00));        // not there yet

    game.Frames(30, kFrame);
    EXPECT_TRUE(ShowsAt(*recorder, 0xff0000, {4.0f, 0, 0}));
    EXPECT_FALSE(ShowsColour(*recorder, 0x00ff00));
    EXPECT_TRUE(ShowsAt(*recorder, 0xffff00, {5, 1, 0}));
    // Physics and scaled time stood still all along.
    EXPECT_EQ(falling->transform().position(), fallenTo);
    EXPECT_FALSE(recorder->finished());

    // Something that sets the time scale meanwhile is held off until the end.
    Time::timeScale = 0.4f;
    game.Frames(30, kFrame);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(recorder->finished());
    EXPECT_TRUE(ShowsAt(*recorder, 0xff0000, {6.0f, 0, 0}));

    recorder->Stop();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.4f);
    EXPECT_EQ(mover->transform().position(), Vector3(6.0f, 0, 0));
    EXPECT_EQ(falling->transform().position(), fallenTo);
    game.Frames(5, kFrame);
    EXPECT_LT(falling->transform().position().y,
              fallenTo.y);  // the world goes on from where it was
}

TEST(Recorder, PlaysBackAtItsSpeedFromAFollowedTransformAndForgetsOnASceneLoad) {
    HeadlessGame game;
    game.WriteAsset("Scenes/Empty", R"({"objects": []})");
    ASSERT_TRUE(game.Start());
    Recorder* recorder = Recorder::Current();
    GameObject* anchor = GameObject::Create("anchor");  // drawn by nothing
    recorder->Follow(anchor->transform());
    GameObject* mover = Box("mover", {0, 0, 0});
    const float start = Time::unscaledTime + kFrame;
    for (int frame = 1; frame <= 60; ++frame) {
        anchor->transform().SetPosition({0, frame * 0.5f, 0});
        mover->transform().SetPosition({frame * 0.1f, 0, 0});
        game.Frames(1, kFrame);
    }
    EXPECT_FALSE(recorder->Play(Time::unscaledTime + 1, 0.5f));  // nothing recorded from then
    ASSERT_TRUE(recorder->Play(start, 0.5f, {anchor->transform(), 40}));
    game.Frames(20, kFrame);  // a third of a second at half speed: ten recorded frames on
    EXPECT_TRUE(ShowsAt(*recorder, 0xff0000, {1.1f, 0, 0}));
    Matrix4 pose;
    ASSERT_TRUE(recorder->ShownPoseOf(anchor->transform(), pose));
    EXPECT_NEAR(pose[3].y, 5.5f, 1e-3f);
    // Half a recorded frame later the poses are half way to the next frame's.
    game.Frames(1, kFrame);
    EXPECT_TRUE(ShowsAt(*recorder, 0xff0000, {1.15f, 0, 0}));
    ASSERT_TRUE(recorder->ShownPoseOf(anchor->transform(), pose));
    EXPECT_NEAR(pose[3].y, 5.75f, 1e-3f);
    recorder->Stop();
    EXPECT_EQ(anchor->transform().position().y, 30);

    recorder->Mark();
    EXPECT_GE(recorder->markTime(), 0);
    ASSERT_TRUE(game.LoadScene("Empty"));
    EXPECT_TRUE(recorder->empty());
    EXPECT_LT(recorder->markTime(), 0);
}

// What is drawn is read again only when its transform or a parent changed:
// a box that moves only through its parent, one moved to another parent, one
// moved while playback held the world still, and one moved in a frame that
// changes more transforms than are listed, all are recorded where they went.
TEST(Recorder, RecordsWhatMovedThroughItsParentsDuringPlaybackAndInABusyFrame) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    Recorder* recorder = Recorder::Current();
    GameObject* carrier = GameObject::Create("carrier");
    GameObject* carried = Box("carried", {0, 0, 0}, Color{1, 0, 0, 1});
    carried->transform().SetParent(&carrier->transform(), false);
    GameObject* other = GameObject::Create("other");
    other->transform().SetPosition({0, 0, 20});
    GameObject* adopted = Box("adopted", {3, 0, 0}, Color{0, 1, 0, 1});
    GameObject* still = Box("still", {6, 0, 0}, Color{0, 0, 1, 1});
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 20000; ++i) crowd.push_back(GameObject::Create("crowd"));
    game.Frames(5, kFrame);

    carrier->transform().SetPosition({0, 4, 0});
    adopted->transform().SetParent(&other->transform(), false);  // local (3, 0, 0) under (0, 0, 20)
    const float moved = Time::unscaledTime + kFrame;
    game.Frames(2, kFrame);
    ASSERT_TRUE(recorder->Play(moved, 1));
    EXPECT_TRUE(ShowsAt(*recorder, 0xff0000, {0, 4, 0}));
    EXPECT_TRUE(ShowsAt(*recorder, 0x00ff00, {3, 0, 20}));
    still->transform().SetPosition({6, 2, 0});
    game.Frames(2, kFrame);
    recorder->Stop();
    const float afterPlayback = Time::unscaledTime + kFrame;
    game.Frames(2, kFrame);

    for (GameObject* o : crowd) o->transform().SetPosition({1, 1, 1});
    carrier->transform().SetPosition({0, 8, 0});
    const float busy = Time::unscaledTime + kFrame;
    game.Frames(2, kFrame);

    ASSERT_TRUE(recorder->Play(afterPlayback, 1));
    EXPECT_TRUE(ShowsAt(*recorder, 0x0000ff, {6, 2, 0}));
    recorder->Stop();
    ASSERT_TRUE(recorder->Play(busy, 1));
    EXPECT_TRUE(ShowsAt(*recorder, 0xff0000, {0, 8, 0}));
    recorder->Stop();
}

// Only what changed is read again, so every look game code changes must be
// told: a mesh's colour and mesh, an object's layer, a sprite's picture, a
// renderer switched off and on, one destroyed, and a frame that changes more
// looks than are listed. Each is played back as it was drawn then.
TEST(Recorder, RecordsEveryLookGameCodeChanges) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    Recorder* recorder = Recorder::Current();
    auto* painted = Box("painted", {0, 0, 0})->GetComponent<render::MeshRenderer>();
    GameObject* layered = Box("layered", {2, 0, 0}, Color{0, 1, 0, 1});
    auto* switched =
        Box("switched", {4, 0, 0}, Color{0, 0, 1, 1})->GetComponent<render::MeshRenderer>();
    GameObject* doomed = Box("doomed", {6, 0, 0}, Color{1, 1, 0, 1});
    GameObject* sign = GameObject::Create("sign");
    sign->transform().SetPosition({8, 0, 0});
    auto* sprite = sign->AddComponent<render::SpriteRenderer>();
    sprite->SetSprite("Balls/ball1");
    game.Frames(5, kFrame);

    struct Moment {
        std::function<void()> change;
        std::map<float, Look> expected;  // by x
        float time = 0;
    };
    std::vector<Moment> moments = {
        {[&] {
             painted->SetColor({0, 1, 1, 1});
         },
         {{0, {"Box", 0x00ffff, 0}}, {2, {"Box", 0x00ff00, 0}}, {8, {"Balls/ball1", 0xffffff, 0}}}},
        {[&] {
             painted->SetMesh("Sphere");
             layered->SetLayer(5);
             sprite->SetSprite("Balls/ball2");
             sprite->SetColor({1, 0, 0, 1});
         },
         {{0, {"Sphere", 0x00ffff, 0}},
          {2, {"Box", 0x00ff00, 5}},
          {8, {"Balls/ball2", 0xff0000, 0}}}},
        {[&] {
             switched->SetEnabled(false);
             Destroy(doomed);
         },
         {{4, {}}, {6, {}}}},
        {[&] { switched->SetEnabled(true); }, {{4, {"Box", 0x0000ff, 0}}, {6, {}}}},
        {[&] {
             for (int i = 0; i < 10000; ++i) layered->SetLayer(i % 8);  // more than are listed
             painted->SetColor({1, 1, 1, 1});
         },
         {{0, {"Sphere", 0xffffff, 0}}, {2, {"Box", 0x00ff00, 7}}}},
    };
    for (Moment& m : moments) {
        m.change();
        m.time = Time::unscaledTime + 1.5f * kFrame;  // the second frame: a destroy is done
        game.Frames(2, kFrame);
    }
    for (size_t i = 0; i < moments.size(); ++i) {
        ASSERT_TRUE(recorder->Play(moments[i].time, 0));
        for (const auto& [x, look] : moments[i].expected) {
            const auto shown = LookAt(*recorder, {x, 0, 0});
            if (look.asset.empty()) {
                EXPECT_FALSE(shown) << "moment " << i << ", x " << x;
            } else {
                EXPECT_EQ(shown, look) << "moment " << i << ", x " << x;
            }
        }
        recorder->Stop();
    }
}

// A busy scene for much longer than the recording keeps: memory stays within
// its bound, the last seconds are held, and a frame's writing allocates nothing.
TEST(Recorder, KeepsTheLastSecondsOfABusySceneInFixedMemoryWithoutAllocating) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    Recorder* recorder = Recorder::Current();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 300; ++i) boxes.push_back(Box("box" + std::to_string(i), {float(i), 0, 0}));
    for (int i = 0; i < 50; ++i) Box("still" + std::to_string(i), {float(i), 5, 0});
    GameObject* sparks = GameObject::Create("sparks");
    auto* ps = sparks->AddComponent<render::ParticleSystem>();
    ps->looping = true;
    ps->rateOverTime = 2000;
    ps->maxParticles = 400;
    auto step = [&](int frame) {
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->transform().SetPosition({float(i), std::sin(frame * 0.05f + i), 0});
        game.Frames(1, kFrame);
    };
    for (int frame = 0; frame < 600; ++frame) step(frame);  // ten seconds

    EXPECT_LE(recorder->MemoryBytes(), size_t(4) << 20);
    // About 26 kB a frame (300 poses, 400 particles): far busier than a stage, still two seconds.
    EXPECT_GT(recorder->newestTime() - recorder->oldestTime(), 1.5f);
    EXPECT_LE(recorder->newestTime() - recorder->oldestTime(), Recorder::kKeepSeconds + 0.01f);

    for (int frame = 600; frame < 660; ++frame) {
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->transform().SetPosition({float(i), std::sin(frame * 0.05f + i), 0});
        const long before = headless::AllocationCount();
        recorder->Render();
        EXPECT_EQ(headless::AllocationCount(), before) << "frame " << frame;
        game.Frames(1, kFrame);
    }
    // What it holds plays back from the oldest frame.
    ASSERT_TRUE(recorder->Play(recorder->oldestTime(), 1));
    EXPECT_EQ(Shown(*recorder).size(), 350u);
    recorder->Stop();
}

// Through the renderer: a red box destroyed, then played back, is on the picture again.
TEST(Recorder, TheRendererDrawsThePlaybackInPlaceOfTheLiveScene) {
    auto dir = HeadlessGame::MakeTempDir("archery-replay-shot");
    EngineOptions options;
    options.screenshotFile = (dir / "unused.png").string();
    options.screenshotFrame = 100000;
    options.width = 160;
    options.height = 120;
    HeadlessGame game({}, options);
    ASSERT_TRUE(game.Start());
    if (!render::RenderSystem::Current()) GTEST_SKIP() << "no GL context on this machine";
    GameObject* camera = GameObject::Create("camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 0, -5});
    auto* c = camera->AddComponent<render::Camera>();
    c->clearFlags = 1;
    c->backgroundColor = Color{0, 0, 0, 1};
    GameObject* red = Box("red", {0, 0, 0});
    const float shown = Time::unscaledTime + kFrame;
    game.Frames(5, kFrame);
    Destroy(red);
    game.Frames(5, kFrame);

    auto centre = [&](const std::string& name) {
        const auto file = dir / name;
        EXPECT_TRUE(render::RenderSystem::RequestScreenshot(file.string()));
        game.Frames(1, kFrame);
        std::string error;
        auto image = render::Image::LoadPng(file.string(), error);
        EXPECT_TRUE(image) << error;
        return image ? image->Pixel(80, 60)[0] : 0;
    };
    EXPECT_LT(centre("live.png"), 40);
    ASSERT_TRUE(Recorder::Current()->Play(shown, 0.1f));
    EXPECT_GT(centre("replay.png"), 200);
    Recorder::Current()->Stop();
    EXPECT_LT(centre("after.png"), 40);
    std::filesystem::remove_all(dir);
}
