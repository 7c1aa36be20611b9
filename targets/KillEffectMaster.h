#pragma once
// Plays the banners that announce kills and the end of a level. After a final
// banner (a dead civilian, no arrows left, level complete) no other follows.
// One banner shows at a time: a new one takes the place of a shot or intro
// banner still showing, and the next zoom-in clears them off the aim.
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
    // The intro banners of boss and civilian levels, each at most once per
    // scene. The stage loads behind the home screen: there the banner waits
    // until play begins.
    void Boss();
    void Sivilian();
    // Play has begun: an intro banner waiting behind the home screen shows.
    void ShowWaitingIntro();
    // A shot that struck nothing, and a zombie's bite (the level is lost a moment later).
    void Missed();
    void Bitten();
    // The scope is coming up: nothing may lie over the aim.
    void ClearForAim();

    std::vector<core::Ref<KillEffect>> allEffect;  // nine banners, by the indices above
    core::Ref<KillEffect> bossLevel;
    core::Ref<KillEffect> sivilianLevel;
    core::Ref<KillEffect> missed;  // optional
    core::Ref<KillEffect> bitten;  // optional

    static void Reflect(core::ClassBuilder<KillEffectMaster>& c) {
        c.Field("allEffect", &KillEffectMaster::allEffect)
            .Field("bossLevel", &KillEffectMaster::bossLevel)
            .Field("sivilianLevel", &KillEffectMaster::sivilianLevel)
            .Field("missed", &KillEffectMaster::missed)
            .Field("bitten", &KillEffectMaster::bitten);
    }

    void Awake() override { me = this; }

private:
    void PlayBanner(int i);
    void HideShotBanners();
    // Hides every shot, cue and intro banner but `keep`.
    void HidePassingBanners(const KillEffect* keep = nullptr);
    void PlayPassing(KillEffect* banner);
    void PlayIntro(const core::Ref<KillEffect>& banner);

    bool isOver = false;
    bool playedBoss = false;
    bool playedSivilian = false;
    core::Ref<KillEffect> waitingIntro;
};
