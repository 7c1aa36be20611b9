#pragma once
// Small stages for the movers and the enemy script, on the real engine loop,
// real physics and the game's animator controllers: every frame is one fixed
// step, the level flow is a bare manager whose play a test begins, and the
// characters are the game's humanoid rig with colliders on its bones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "gameplay/GamePlayManager.h"
#include "motion/Motion.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/physics/Physics.h"
#include "targets/Targets.h"
#include "tests/audio/AudioScenes.h"

namespace motion_test {

using namespace core;
using Clip = EnemyMovment::MotionClips;

constexpr float kStep = 0.02f;

class MotionFixture : public ::testing::Test {
protected:
    MotionFixture() {
        for (const char* shared : {"sounds", "Animations", "GameData.json", "Characters"})
            std::filesystem::create_symlink(headless::GameAssets() / shared,
                                            game.assetDir() / shared);
        // Characters swap to these when they go down; their looks are not our business here.
        game.WriteAsset("EnemyRagDoll", R"({"name": "EnemyRagDoll"})");
        game.WriteAsset("ZombieRagDoll", R"({"name": "ZombieRagDoll"})");
    }

    void SetUp() override {
        Physics::gravity = {0, -9.81f, 0};
        ASSERT_TRUE(game.Start());
        game.WriteJsonAsset("Scenes/Stage", {{"objects", {audio_tests::EffectsNode()}}});
        ASSERT_TRUE(game.LoadScene("Stage"));
        flow = Make("Flow", {0, 0, 0})->AddComponent<GamePlayManager>();
        Time::timeScale = 1;  // the manager opens on a frozen home screen
        GamePlayManager::started = false;
        Steps(1);
    }
    void TearDown() override { GamePlayManager::started = false; }

    void Steps(int count) { game.Frames(count, kStep); }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
    static void BeginPlay() { GamePlayManager::started = true; }

    static GameObject* Make(const char* name, const Vector3& position,
                            Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    // A static block of that size centred at `at`.
    static GameObject* Block(const char* name, const Vector3& at, const Vector3& size) {
        GameObject* o = Make(name, at);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }

    struct CharacterSpec {
        std::vector<EnemyMovment::Action> script;
        bool zombie = false;
        bool bomb = false;
        bool civilian = false;
        bool body = true;  // an EnemyBody and DestroyOnHit, as the stage characters have
        float wait = 0;
    };
    // The humanoid rig facing +z at `at`, with a kinematic body of bone
    // colliders and a probe half a unit ahead at chest height.
    static EnemyMovment* Character(const char* name, const Vector3& at, const CharacterSpec& spec) {
        GameObject* root = Assets::Instantiate(Assets::LoadTemplate("Animations/Rigs/Humanoid"));
        root->name = name;
        root->transform().SetPosition(at);
        if (spec.zombie) root->GetComponent<anim::Animator>()->controller = "Animations/Zombie";
        Transform& t = root->transform();
        auto* capsule = t.Find("mixamorig:Hips")->gameObject().AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.2f);
        capsule->SetHeight(1.0f);
        t.Find(
             "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/mixamorig:Neck/"
             "mixamorig:Head")
            ->gameObject()
            .AddComponent<SphereCollider>()
            ->SetRadius(0.12f);
        root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* probe = Make("Forward", at + Vector3(0, 1, 0.5f), &t);

        auto* move = root->AddComponent<EnemyMovment>();
        move->allAction = spec.script;
        move->isZombie = spec.zombie;
        move->hasBomb = spec.bomb;
        move->wait = spec.wait;
        move->forward = &probe->transform();
        move->hip = t.Find("mixamorig:Hips");
        move->feet1 =
            t.Find("mixamorig:Hips/mixamorig:LeftUpLeg/mixamorig:LeftLeg/mixamorig:LeftFoot");
        move->feet2 =
            t.Find("mixamorig:Hips/mixamorig:RightUpLeg/mixamorig:RightLeg/mixamorig:RightFoot");
        move->master = &t;
        if (spec.body) {
            root->AddComponent<EnemyBody>()->IsSivilian = spec.civilian;
            root->AddComponent<DestroyOnHit>();
        }
        return move;
    }
    static EnemyMovment::Action Walk(float distance, float speed = 1) {
        EnemyMovment::Action a;
        a.clip = Clip::Walk;
        a.distance = distance;
        a.speed = speed;
        return a;
    }
    static EnemyMovment::Action Idle(float duration, int index = 9) {
        EnemyMovment::Action a;
        a.clip = Clip::Idle;
        a.duration = duration;
        a.IdleIndex = index;
        return a;
    }
    static EnemyMovment::Action TurnAction(Clip clip, float turnSpeed = 180) {
        EnemyMovment::Action a;
        a.clip = clip;
        a.turnSpeed = turnSpeed;
        return a;
    }

    static std::string State(const EnemyMovment* move) {
        return std::string(move->GetComponent<anim::Animator>()->currentState());
    }
    static float AnimatorSpeed(const EnemyMovment* move) {
        return move->GetComponent<anim::Animator>()->speed;
    }
    static int TimesHeard(const std::string& clip) {
        int heard = 0;
        for (const auto& shot : audio::AudioSystem::Current()->recentOneShots())
            if (shot.clip == "sounds/" + clip) ++heard;
        return heard;
    }

    headless::HeadlessGame game;
    Ref<GamePlayManager> flow;
};

}  // namespace motion_test
