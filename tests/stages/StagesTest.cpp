// The shipped stages, loaded through the real "GamePlay" scene and the real
// game data, as a player gets them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "economy/Economy.h"
#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/FaceCamera.h"
#include "platform/render/Light.h"
#include "platform/ui/Text.h"
#include "targets/Targets.h"

namespace {

// What each stage is built to hold, read from its description
// (tools/stages/stages.json): its targets (every character but a civilian,
// riders and followers too) and whether one of them carries a key.
struct Planned {
    int targets = 0;
    bool key = false;
};

std::vector<Planned> ReadPlan() {
    const std::filesystem::path file =
        headless::GameAssets().parent_path() / "tools/stages/stages.json";
    const core::Json json = core::Json::parse(std::ifstream(file), nullptr, false);
    std::vector<Planned> plan;
    if (json.is_discarded()) return plan;
    for (const core::Json& stage : json["stages"]) {
        Planned p;
        auto count = [&p](const core::Json& characters) {
            for (const core::Json& c : characters) {
                if (c["kind"] != "Civilian") ++p.targets;
                p.key = p.key || c.value("key", false);
            }
        };
        count(stage.value("characters", core::Json::array()));
        for (const char* group : {"movers", "followers"})
            for (const core::Json& carrier : stage.value(group, core::Json::array()))
                count(carrier.value("riders", core::Json::array()));
        plan.push_back(p);
    }
    return plan;
}

const std::vector<Planned>& Plan() {
    static const std::vector<Planned> plan = ReadPlan();
    return plan;
}

int Stages() {
    return static_cast<int>(Plan().size());
}

// The world asset each level stands in, from the worlds' level ranges (tools/stages/worlds.json).
std::string WorldOf(int level) {
    const std::filesystem::path file =
        headless::GameAssets().parent_path() / "tools/stages/worlds.json";
    static const core::Json json = core::Json::parse(std::ifstream(file), nullptr, false);
    if (json.is_discarded()) return "<no worlds.json>";
    for (const core::Json& world : json["worlds"])
        if (world["levels"][0] <= level && level <= world["levels"][1])
            return "Worlds/" + world["name"].get<std::string>();
    return "<no world>";
}

// The archer's eye and the limits of aiming and of the shot ray.
const core::Vector3 kEye{0, 1.45f, 14};
constexpr float kMinYaw = 163, kMaxYaw = 197, kMinPitch = -20, kMaxPitch = 5, kRayLength = 100;
constexpr float kChest = 1.3f;  // above a character's feet

// The level in play in the real game: its scene, its stage and a few frames
// for the stage's own first frames; what was logged meanwhile is kept.
class StageInPlay {
public:
    explicit StageInPlay(int level) : game_(headless::GameAssets()) {
        core::Log::SetLevel(core::LogLevel::Warning);
        core::Log::StartCapture();
        started_ = game_.Start();
        std::string error;
        started_ = started_ && core::PreferencesStore::SetFromText(
                                   "CompletedLevels=" + std::to_string(level - 1), error);
        core::PersistedBase::ForgetAll();
        loaded_ = started_ && game_.LoadScene("GamePlay");
        game_.Frames(3);
        log_ = core::Log::StopCapture();
    }

    bool ok() const { return started_ && loaded_; }
    void RunFor(float seconds) { game_.RunFor(seconds); }
    const std::string& log() const { return log_; }

    // An object by its path from its scene root; null when there is none.
    static core::GameObject* Find(const std::string& path) {
        return core::GameObject::FindByPath(path);
    }

    // The play screen's "down/total" target counter.
    static std::string TargetCounter() {
        core::GameObject* label = Find("Canvas/PlayScreen/TargetCounter/Text");
        auto* text = label ? label->GetComponent<ui::Text>() : nullptr;
        return text ? text->text : "<no target counter>";
    }

    static std::vector<EnemyBody*> Targets() {
        std::vector<EnemyBody*> out;
        for (EnemyBody* body : core::GameObject::FindObjectsOfType<EnemyBody>())
            if (!body->IsSivilian) out.push_back(body);
        return out;
    }

private:
    headless::HeadlessGame game_;
    bool started_ = false, loaded_ = false;
    std::string log_;
};

float Degrees(float radians) {
    return radians * 180.0f / 3.14159265f;
}

}  // namespace

// Loads without a logged problem, counts its targets, shows its key, and
// grants an arrow per target and up to three spare, and names its world.
TEST(Stages, EachLoadsCleanlyRegistersItsTargetsAndGrantsEnoughArrows) {
    {
        StageInPlay play(1);
        ASSERT_TRUE(play.ok());
        EXPECT_EQ(Stages(), 100);
        EXPECT_EQ(GameData::Me().MaxLevels, Stages())
            << "the stage descriptions and the game's levels differ";
    }
    for (int level = 1; level <= Stages(); ++level) {
        SCOPED_TRACE("stage " + std::to_string(level));
        StageInPlay play(level);
        ASSERT_TRUE(play.ok());
        EXPECT_EQ(play.log(), "") << "the stage or its templates logged problems";
        core::GameObject* stage = StageInPlay::Find("Stage" + std::to_string(level));
        ASSERT_NE(stage, nullptr);
        // It stands in its world: the world lights the scene and names itself on the home screen.
        auto* world = stage->GetComponent<StageWorld>();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->world, WorldOf(level));
        const World* look = core::Assets::LoadData<World>(world->world);
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(look->worldName.empty());
        core::GameObject* label = StageInPlay::Find("Canvas/Home/LevelPanel/WorldDisplay");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<ui::Text>()->text, core::Strings::Get(look->worldName));
        ASSERT_NE(render::Light::Main(), nullptr);
        EXPECT_EQ(render::Light::Main()->skyZenith, look->skyZenith);
        ASSERT_TRUE(GamePlayManager::me);
        const Planned& plan = Plan()[level - 1];
        EXPECT_EQ(StageInPlay::TargetCounter(), "0/" + std::to_string(plan.targets));
        EXPECT_EQ(static_cast<int>(StageInPlay::Targets().size()), plan.targets);
        EXPECT_EQ(core::GameObject::FindObjectsOfType<KeyAdapter>().size(), plan.key ? 1u : 0u);
        const int grant = GameData::Me().RequiredArrows(level);
        EXPECT_GE(grant, plan.targets);
        EXPECT_LE(grant, plan.targets + 3);
        // The fewest arrows the level checker wins it with fit in what the level grants.
        ASSERT_GE(GameData::Me().fewestArrows.size(), static_cast<size_t>(level));
        EXPECT_GE(GameData::Me().fewestArrows[level - 1], 1);
        EXPECT_LE(GameData::Me().fewestArrows[level - 1], GamePlayManager::arrowCount);
    }
}

// Every target stands where the bow can point and the shot ray reaches, so
// no stage asks for an impossible shot.
TEST(Stages, EveryTargetIsInsideTheAimLimitsAndInRange) {
    for (int level = 1; level <= Stages(); ++level) {
        SCOPED_TRACE("stage " + std::to_string(level));
        StageInPlay play(level);
        ASSERT_TRUE(play.ok());
        for (EnemyBody* body : StageInPlay::Targets()) {
            SCOPED_TRACE(body->gameObject().name);
            const core::Vector3 chest = body->transform().position() + core::Vector3{0, kChest, 0};
            const core::Vector3 to = chest - kEye;
            const float flat = std::sqrt(to.x * to.x + to.z * to.z);
            float yaw = Degrees(std::atan2(to.x, to.z));
            if (yaw < 0) yaw += 360;
            const float pitch = -Degrees(std::atan2(to.y, flat));  // positive looks down
            EXPECT_GE(yaw, kMinYaw);
            EXPECT_LE(yaw, kMaxYaw);
            EXPECT_GE(pitch, kMinPitch);
            EXPECT_LE(pitch, kMaxPitch);
            EXPECT_LT(std::sqrt(flat * flat + to.y * to.y), kRayLength);
            EXPECT_GE(flat, 12.0f) << "too close to the archer";
        }
    }
}

// A civilian carries a sign over its head that reads without colour, in the
// normal view and in the scope; no target carries one.
TEST(Stages, EveryCivilianAndNoTargetWearsTheSignOverItsHead) {
    const uint32_t views =
        core::Layers::GetMask({"Default", "Player"}) & core::Layers::GetMask({"Default", "Scope"});
    int civilians = 0;
    for (int level = 1; level <= Stages(); ++level) {
        SCOPED_TRACE("stage " + std::to_string(level));
        StageInPlay play(level);
        ASSERT_TRUE(play.ok());
        for (EnemyBody* body : core::GameObject::FindObjectsOfType<EnemyBody>()) {
            SCOPED_TRACE(body->gameObject().name);
            core::Transform* head = body->transform().Find(
                "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/"
                "mixamorig:Spine2/mixamorig:Neck/mixamorig:Head");
            ASSERT_NE(head, nullptr);
            core::Transform* sign = head->Find("CivilianMarker");
            if (!body->IsSivilian) {
                EXPECT_EQ(sign, nullptr);
                continue;
            }
            ++civilians;
            ASSERT_NE(sign, nullptr);
            EXPECT_TRUE(sign->gameObject().activeInHierarchy());
            EXPECT_NE(sign->gameObject().GetComponent<render::FaceCamera>(), nullptr);
            EXPECT_GT(sign->position().y, head->position().y + 0.4f) << "above the hat";
            for (int i = 0; i < sign->childCount(); ++i)
                EXPECT_NE(views & (1u << sign->GetChild(i)->gameObject().layer()), 0u)
                    << "drawn in both views";
        }
    }
    EXPECT_GT(civilians, 10);
}

// Play begins and nothing happens by itself: no prop falls on a target, no
// bomb goes off, no zombie reaches its civilian in the first seconds.
TEST(Stages, EachWaitsForTheArchersFirstShot) {
    for (int level = 1; level <= Stages(); ++level) {
        SCOPED_TRACE("stage " + std::to_string(level));
        StageInPlay play(level);
        ASSERT_TRUE(play.ok());
        ASSERT_TRUE(GamePlayManager::me);
        GamePlayManager::me->Play();
        GamePlayManager::started = true;  // as the archer's first touch raising the bow does
        play.RunFor(6);
        EXPECT_FALSE(GamePlayManager::me->isGameOver);
        EXPECT_EQ(StageInPlay::TargetCounter(), "0/" + std::to_string(Plan()[level - 1].targets));
        EXPECT_GE(GamePlayManager::arrowCount, GameData::Me().RequiredArrows(level));
        for (EnemyBody* body : core::GameObject::FindObjectsOfType<EnemyBody>())
            EXPECT_TRUE(body->isActive) << body->gameObject().name << " fell without a shot";
    }
}

// The mechanics the late stages introduce are alive in their content: the
// zombies reach their civilian, the platforms carry their riders across, up
// and towards the archer, the guard keeps to the boss, and the flying drones
// keep their bombs hanging under them.
TEST(Stages, TheirMechanicsPlayOutWhenLeftAlone) {
    auto startPlay = [](StageInPlay& play) {
        GamePlayManager::me->Play();
        GamePlayManager::started = true;
        play.RunFor(0.1f);
    };
    auto at = [](const char* path) {
        core::GameObject* o = StageInPlay::Find(path);
        return o ? o->transform().position() : core::Vector3{-1000, -1000, -1000};
    };
    auto x = [&at](const char* path) { return at(path).x; };
    // A live bomb hangs on its string under the drone at `path`.
    auto bombHangsUnder = [&at](const char* path) {
        const core::Vector3 drone = at(path);
        for (Bomb* bomb : core::GameObject::FindObjectsOfType<Bomb>()) {
            const core::Vector3 d = drone - bomb->transform().position();
            const bool under = std::abs(d.x) < 0.6f && std::abs(d.z) < 0.6f;
            if (bomb->active() && under && d.y > 2.0f && d.y < 2.9f) return true;
        }
        return false;
    };
    for (int level : {10, 29}) {
        SCOPED_TRACE("stage " + std::to_string(level));
        StageInPlay play(level);
        ASSERT_TRUE(play.ok());
        startPlay(play);
        play.RunFor(level == 10 ? 20 : 16);
        EXPECT_TRUE(GamePlayManager::me->isGameOver) << "the zombies never bit";
    }
    {
        StageInPlay play(11);
        ASSERT_TRUE(play.ok());
        startPlay(play);
        const float before = x("Stage11/Lift1/Enemy2");
        play.RunFor(2);
        EXPECT_GT(x("Stage11/Lift1/Enemy2") - before, 1.0f) << "the rider stayed put";
    }
    {
        StageInPlay play(12);
        ASSERT_TRUE(play.ok());
        startPlay(play);
        const float gap = x("Stage12/Follower1/Enemy3") - x("Stage12/Boss1");
        play.RunFor(5);
        EXPECT_GT(x("Stage12/Boss1"), -2.0f) << "the boss did not walk";
        EXPECT_NEAR(x("Stage12/Follower1/Enemy3") - x("Stage12/Boss1"), gap, 0.3f);
    }
    {
        StageInPlay play(30);
        ASSERT_TRUE(play.ok());
        startPlay(play);
        const core::Vector3 across = at("Stage30/Lift1/Enemy2");
        const core::Vector3 towards = at("Stage30/Lift2/Enemy3");
        const core::Vector3 up = at("Stage30/Lift3/Enemy4");
        play.RunFor(3);
        EXPECT_GT(at("Stage30/Lift1/Enemy2").x - across.x, 1.0f) << "the sliding rider stayed put";
        EXPECT_GT(at("Stage30/Lift2/Enemy3").z - towards.z, 1.0f)
            << "the rider above came no nearer";
        EXPECT_GT(at("Stage30/Lift3/Enemy4").y - up.y, 1.0f)
            << "the rider behind the wall stayed down";
    }
    {
        // A lift that sinks carries its rider down.
        StageInPlay play(43);
        ASSERT_TRUE(play.ok());
        startPlay(play);
        const float high = at("Stage43/Lift1/Enemy2").y;
        play.RunFor(3);
        EXPECT_LT(at("Stage43/Lift1/Enemy2").y - high, -1.0f)
            << "the rider on the sinking lift stayed up";
    }
    {
        // The zombie behind the wall turns at its corner and still reaches the civilian.
        StageInPlay play(63);
        ASSERT_TRUE(play.ok());
        startPlay(play);
        play.RunFor(20);
        EXPECT_TRUE(GamePlayManager::me->isGameOver) << "the zombie on the bent way never bit";
    }
    {
        StageInPlay play(34);
        ASSERT_TRUE(play.ok());
        startPlay(play);
        play.RunFor(7);
        EXPECT_LT(x("Stage34/Carrier1"), 0.0f) << "the first drone did not cross";
        EXPECT_GT(x("Stage34/Carrier2"), 0.0f) << "the second drone did not cross";
        EXPECT_TRUE(bombHangsUnder("Stage34/Carrier1/DroneWithBomb1/Float"));
        EXPECT_TRUE(bombHangsUnder("Stage34/Carrier2/DroneWithBomb2/Float"));
    }
}

namespace {

// A part of an object at any depth, by its name.
core::GameObject* Descendant(core::GameObject& root, const std::string& name) {
    for (core::Transform* child : root.transform().children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (core::GameObject* found = Descendant(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// An arrow's hit on `part` (the object path of a prop, or a character's path
// and the name of the part struck), the way the arrow strikes.
bool Strike(const std::string& path, const std::string& part = "") {
    core::GameObject* object = StageInPlay::Find(path);
    if (!object) return false;
    core::GameObject* struck = part.empty() ? object : Descendant(*object, part);
    auto* dynamic = object->GetComponent<DynamicObject>();
    if (!struck || !dynamic) return false;
    dynamic->ApplyHit(struck->transform().position(), &struck->transform(),
                      DynamicObject::HitType::Bullet, {0, 0, -4000});
    return true;
}

}  // namespace

// The stages built around a trick (falling crates, a dropped load or bomb, a
// chain, a drone's load, a carrier's bomb), some of them at the right moment
// (walkers meeting by a bomb or passing under a load, a civilian strolling
// away, a lift at the top, drones over a pair): each trick, played alone,
// puts down what the plan counts on and spares every civilian.
TEST(Stages, TheirTricksPutDownTheTargetsThePlanCountsOn) {
    struct Hit {
        std::string path, part;  // object path, part struck
        float at;                // seconds after play began; props settle and freeze in the first
    };
    struct Trick {
        int level;
        std::vector<Hit> strikes;
        int down;  // targets put down by the strikes alone
    };
    const Trick tricks[] = {
        {4, {{"Stage4/WoodPlank1", "", 1}}, 1},
        {7, {{"Stage7/BalloonWithCrate1/Float", "", 1}}, 1},
        {14, {{"Stage14/WoodPlank1", "", 1}}, 3},
        {15, {{"Stage15/Bomb1", "", 1}}, 3},
        {16, {{"Stage16/DroneWithBomb1/Float", "", 1}}, 3},
        {17, {{"Stage17/DroneWithBomb1/Float", "", 1}, {"Stage17/DroneWithBomb2/Float", "", 5}}, 4},
        {18, {{"Stage18/BombCarrier1", "Bomb", 1}, {"Stage18/BombCarrier2", "Bomb", 5}}, 4},
        {23, {{"Stage23/BigBomb1", "", 1}}, 2},
        {24, {{"Stage24/DroneWithBomb1/Float", "", 1}, {"Stage24/BombCarrier1", "Bomb", 5}}, 3},
        {26, {{"Stage26/Bomb1", "", 9}}, 2},
        {28,
         {{"Stage28/BalloonWithCrate1/Float", "", 3.85f},
          {"Stage28/BalloonWithCrate2/Float", "", 5.85f}},
         2},
        {31, {{"Stage31/Bomb1", "", 9}}, 3},
        {31,
         {{"Stage31/Bomb5", "", 9}},
         1},  // the far end's blast never reaches back to the big bomb
        {32, {{"Stage32/Follower2/BombCarrier1", "Bomb", 6}}, 3},
        {33, {{"Stage33/BigBomb1", "", 1}}, 3},
        {34,
         {{"Stage34/Carrier1/DroneWithBomb1/Float", "", 1},
          {"Stage34/Carrier2/DroneWithBomb2/Float", "", 1.2f}},
         4},
        {35, {{"Stage35/Lift1/BombCarrier1", "Bomb", 6.7f}}, 3},
        {36, {{"Stage36/Bomb1", "", 1.5f}, {"Stage36/DroneWithBomb1/Float", "", 11}}, 4},
        {38, {{"Stage38/Bomb1", "", 1}}, 2},
        {41, {{"Stage41/WoodPlank1", "", 1}}, 1},  // the stone falls as the crates did
        {42, {{"Stage42/WoodPlank1", "", 1}}, 1},
        {44, {{"Stage44/BombCarrier1", "Bomb", 1}}, 3},
        {45, {{"Stage45/DroneWithBomb1/Float", "", 1}}, 3},
        {49, {{"Stage49/Bomb1", "", 1}}, 3},
        {57,
         {{"Stage57/Bomb1", "", 1}, {"Stage57/Bomb2", "", 2}, {"Stage57/WoodPlank1", "", 3}},
         5},
        {65, {{"Stage65/WoodPlank1", "", 1}, {"Stage65/Bomb1", "", 2}}, 3},
        {73, {{"Stage73/Bomb1", "", 1}}, 3},
        {83, {{"Stage83/Carrier1/DroneWithBomb1/Float", "", 1}}, 2},
        {90, {{"Stage90/Follower2/BombCarrier1", "Bomb", 6}}, 3},
        {93, {{"Stage93/Bomb1", "", 1}}, 3},
    };
    for (const Trick& trick : tricks) {
        SCOPED_TRACE("stage " + std::to_string(trick.level));
        StageInPlay play(trick.level);
        ASSERT_TRUE(play.ok());
        GamePlayManager::me->Play();
        GamePlayManager::started = true;
        const int targets = static_cast<int>(StageInPlay::Targets().size());
        float clock = 0;
        for (const Hit& strike : trick.strikes) {
            play.RunFor(strike.at - clock);
            clock = strike.at;
            ASSERT_TRUE(Strike(strike.path, strike.part)) << strike.path << " " << strike.part;
        }
        play.RunFor(4);
        int standing = 0;
        for (EnemyBody* body : StageInPlay::Targets()) standing += body->isActive ? 1 : 0;
        EXPECT_EQ(targets - standing, trick.down);
        for (EnemyBody* body : core::GameObject::FindObjectsOfType<EnemyBody>())
            if (body->IsSivilian) {
                EXPECT_TRUE(body->isActive) << body->gameObject().name << " was caught";
            }
        EXPECT_EQ(LevelSelection::CompletedLevels,
                  trick.down == targets ? trick.level : trick.level - 1);
    }
}

// The loss panel's first message names what lost the level: a civilian struck
// by the archer, or one a zombie reached and bit.
TEST(Stages, TheLossPanelSaysWhetherACivilianWasShotOrBitten) {
    auto firstMessage = [] {
        core::GameObject* o = StageInPlay::Find("Canvas/LevelFailed/Panel/BeforeMessage");
        auto* text = o && o->activeInHierarchy() ? o->GetComponent<ui::Text>() : nullptr;
        return text ? text->text : "<not shown>";
    };
    for (const bool shoot : {true, false}) {
        SCOPED_TRACE(shoot ? "shot" : "bitten");
        StageInPlay play(10);
        ASSERT_TRUE(play.ok());
        GamePlayManager::me->Play();
        GamePlayManager::started = true;
        play.RunFor(1);
        if (shoot) {
            EnemyBody* civilian = nullptr;
            for (EnemyBody* body : core::GameObject::FindObjectsOfType<EnemyBody>())
                if (body->IsSivilian) civilian = body;
            ASSERT_TRUE(civilian);
            civilian->ApplyHit(civilian->transform().position() + core::Vector3{0, kChest, 0},
                               &civilian->transform(), DynamicObject::HitType::Bullet,
                               {0, 0, -4000});
        }
        play.RunFor(shoot ? 1.5f : 20);
        ASSERT_TRUE(StageInPlay::Find("Canvas/LevelFailed")->activeInHierarchy());
        const GamePlayManager& manager = *GamePlayManager::me;
        EXPECT_EQ(firstMessage(), core::Strings::Get(shoot ? manager.civilianShotMessage
                                                           : manager.civilianBittenMessage));
        EXPECT_NE(firstMessage().find(shoot ? "shot" : "bit"), std::string::npos);
        EXPECT_FALSE(
            StageInPlay::Find("Canvas/LevelFailed/Panel/AfterMessage")->activeInHierarchy());
    }
}
