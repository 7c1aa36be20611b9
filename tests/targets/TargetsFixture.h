#pragma once
// Small stages for the hittable objects, on the real engine loop and real
// physics: every frame is one fixed step, the sounds are the game's, and the
// level flow, banners and spark emitter are there when a test asks for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "gameplay/GamePlayManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/physics/Physics.h"
#include "targets/Targets.h"
#include "tests/audio/AudioScenes.h"

namespace targets_test {

using namespace core;
using HitType = DynamicObject::HitType;

constexpr float kStep = 0.02f;

class TargetsFixture : public ::testing::Test {
protected:
    TargetsFixture() {
        for (const char* shared : {"sounds", "GameData.json", "Animations"})
            std::filesystem::create_symlink(headless::GameAssets() / shared,
                                            game.assetDir() / shared);
    }

    void SetUp() override {
        Physics::gravity = {0, -9.81f, 0};
        ASSERT_TRUE(game.Start());
        game.WriteJsonAsset("Scenes/Stage", {{"objects", {audio_tests::EffectsNode()}}});
        ASSERT_TRUE(game.LoadScene("Stage"));
        Steps(1);
        ASSERT_TRUE(AudioManager::me);
    }

    void Steps(int count) { game.Frames(count, kStep); }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    // ---- what the stage holds ----
    static GameObject* Make(const char* name, const Vector3& position,
                            Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    static BoxCollider* AddBox(GameObject* o, const Vector3& size = {1, 1, 1}) {
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    static GameObject* Ground() {
        GameObject* ground = Make("Ground", {0, -0.5f, 0});
        AddBox(ground, {40, 1, 40});
        return ground;
    }
    // A unit crate of class T whose bottom starts at `bottom`; the body comes
    // first so the object finds it at creation.
    template <class T = HardDynamicObject>
    static T* Crate(const char* name, const Vector3& bottom, bool kinematic = false) {
        GameObject* o = Make(name, bottom + Vector3(0, 0.5f, 0));
        AddBox(o);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        return o->AddComponent<T>();
    }
    static bool Kinematic(const Component* c) {
        return c->GetComponent<Rigidbody>()->isKinematic();
    }

    // The level flow the enemies report to, on a bare object, past the home screen: time runs.
    GamePlayManager* LevelFlow() {
        auto* flow = Make("Flow", {0, 0, 0})->AddComponent<GamePlayManager>();
        flow->Play();
        return flow;
    }
    // The nine banners, the intro banners and the cues, by name "Banner0".. "Banner8", "Boss",
    // "Civilians", "Missed", "Bitten".
    KillEffectMaster* Banners() {
        auto* master = Make("Banners", {0, 0, 0})->AddComponent<KillEffectMaster>();
        for (int i = 0; i < 9; ++i)
            master->allEffect.emplace_back(Banner(("Banner" + std::to_string(i)).c_str()));
        master->bossLevel = Banner("Boss");
        master->sivilianLevel = Banner("Civilians");
        master->missed = Banner("Missed");
        master->bitten = Banner("Bitten");
        return master;
    }
    static KillEffect* Banner(const char* name) {
        GameObject* o = Make(name, {0, 0, 0});
        auto* banner = o->AddComponent<KillEffect>();
        o->SetActive(false);
        return banner;
    }
    static int ShownBanner() {
        int shown = -1;
        for (int i = 0; i < static_cast<int>(KillEffectMaster::me->allEffect.size()); ++i)
            if (KillEffectMaster::me->allEffect[i]->gameObject().activeSelf()) {
                EXPECT_EQ(shown, -1) << "one banner at a time";
                shown = i;
            }
        return shown;
    }

    // ---- what was heard ----
    static std::vector<std::string> Heard() {
        std::vector<std::string> clips;
        for (const auto& shot : audio::AudioSystem::Current()->recentOneShots())
            clips.emplace_back(shot.clip);
        return clips;
    }
    static int TimesHeard(const std::string& clip) {
        auto heard = Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), "sounds/" + clip));
    }

    headless::HeadlessGame game;
};

}  // namespace targets_test
