#pragma once
// Plays the banners that announce kills and the end of a level. After a final
// banner (a dead civilian, no arrows left, level complete) no other follows.
#include <vector>

#include "platform/core/Core.h"
#include "targets/KillEffect.h"

class KillEffectMaster : public core::Component {
public:
    static inline core::Ref<KillEffectMaster> me;

    // Banner indices of allEffect.
    static constexpr int kHeadShot = 0;
    static constexpr int kBodyShot = 1;
    static constexpr int kLevelComplete = 2;  // 2 to 6: one is chosen at random
    static constexpr int kCivilianKilled = 7;
    static constexpr int kOutOfArrows = 8;

    void Kill(int i);
    // The intro banners of boss and civilian levels, each at most once per scene.
    void Boss();
    void Sivilian();

    std::vector<core::Ref<KillEffect>> allEffect;  // nine banners, by the indices above
    core::Ref<KillEffect> bossLevel;
    core::Ref<KillEffect> sivilianLevel;

    static void Reflect(core::ClassBuilder<KillEffectMaster>& c) {
        c.Field("allEffect", &KillEffectMaster::allEffect)
            .Field("bossLevel", &KillEffectMaster::bossLevel)
            .Field("sivilianLevel", &KillEffectMaster::sivilianLevel);
    }

    void Awake() override { me = this; }

private:
    void PlayBanner(int i);
    void HideShotBanners();

    bool isOver = false;
    bool playedBoss = false;
    bool playedSivilian = false;
};
