#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/replay/Recorder.h"
#include "tests/assets/ShippedLevel.h"

namespace {

using shipped::ShippedLevel;

// One mesh or sprite as it is drawn: what, in which colour and layer, and where.
struct Drawn {
    std::string asset;
    uint32_t rgba = 0;
    int layer = 0;
    core::Vector3 at{0, 0, 0};
};

uint32_t Rgba(const uint8_t c[4]) {
    return uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3];
}

// What the live scene draws at each recorded frame, written down after the
// recorder wrote the frame (the recorder only reads what changed; this reads everything).
class LiveLooks : public core::EngineSystem {
public:
    static inline bool on = false;
    static inline std::map<float, std::vector<Drawn>> frames;  // by frame time

    void Render() override {
        const replay::Recorder* recorder = replay::Recorder::Current();
        if (!on || !recorder || recorder->playing()) return;
        std::vector<Drawn>& drawn = frames[core::Time::unscaledTime];
        for (const render::MeshRenderer* r : render::MeshRenderer::All()) {
            const core::Matrix4 model =
                r->transform().localToWorldMatrix() * glm::translate(core::Matrix4(1), r->center());
            const replay::Pose pose = replay::Pose::From(model, r->material().color, 0);
            drawn.push_back(
                {r->mesh(), Rgba(pose.color), r->gameObject().layer(), core::Vector3(model[3])});
        }
        for (const render::SpriteRenderer* s : render::SpriteRenderer::All()) {
            const core::Matrix4 model = s->transform().localToWorldMatrix();
            const replay::Pose pose = replay::Pose::From(model, s->color(), 0);
            drawn.push_back(
                {s->sprite(), Rgba(pose.color), s->gameObject().layer(), core::Vector3(model[3])});
        }
    }
};

const bool replayLookTestRegistered =
    core::RegisterSystem(core::SystemOrder::Ads + 1, [](const core::EngineOptions&) {
        return std::unique_ptr<core::EngineSystem>(std::make_unique<LiveLooks>());
    });

// A shipped level won by shooting its enemies: frame after frame of the
// play (the draw, the zoom, the flight, the hits and the falls), the replay
// shows exactly what was drawn then, though it read only what changed.
TEST(ReplayLook, AWonShippedLevelPlaysBackAsItWasDrawn) {
    (void)replayLookTestRegistered;
    ShippedLevel level(1);
    ASSERT_TRUE(level.ready());
    LiveLooks::frames.clear();
    LiveLooks::on = true;
    replay::Recorder* recorder = replay::Recorder::Current();
    // Each shot plays out (the arrow camera, the slow motion) before the next.
    auto playOut = [&] {
        for (int frame = 0; frame < 60 * 5 && !recorder->playing(); ++frame) level.Frames(1);
    };
    for (const std::string& path : shipped::InstancesOf(1, "Characters/Enemy")) {
        core::GameObject* enemy = level.StageObject(path);
        if (!enemy || recorder->playing()) continue;  // down already, by a pierce
        EXPECT_TRUE(level.ShootAt(*enemy)) << path;
        playOut();
    }
    LiveLooks::on = false;
    ASSERT_TRUE(recorder->playing()) << "the win is replayed";
    recorder->Stop();

    int compared = 0;
    for (const auto& [time, live] : LiveLooks::frames) {
        if (time < recorder->oldestTime() || ++compared % 5) continue;
        ASSERT_TRUE(recorder->Play(time, 0));
        std::vector<Drawn> shown;
        recorder->ForEachShown([&](const replay::Drawable& d, const replay::Pose& pose) {
            shown.push_back({recorder->Name(d.asset), Rgba(pose.color), pose.layer,
                             core::Vector3(pose.Matrix()[3])});
        });
        EXPECT_EQ(shown.size(), live.size()) << "at " << time;
        for (const Drawn& l : live) {
            bool found = false;
            for (const Drawn& s : shown)
                found |= s.asset == l.asset && s.rgba == l.rgba && s.layer == l.layer &&
                         glm::distance(s.at, l.at) < 1e-3f;
            EXPECT_TRUE(found) << "at " << time << ": " << l.asset << " #" << std::hex << l.rgba
                               << " layer " << l.layer;
            if (!found) break;
        }
        recorder->Stop();
    }
    EXPECT_GT(compared, 100);
}

}  // namespace
