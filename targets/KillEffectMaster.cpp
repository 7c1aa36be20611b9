/*
 * Decides which banner may show and clears those it replaces. Shot, cue and intro banners give way
 * to each other through HidePassingBanners, while a final one sets isOver, after which Kill,
 * Missed and Bitten do nothing. An intro asked for on the home screen is held in waitingIntro
 * until ShowWaitingIntro.
 */
#include "targets/KillEffectMaster.h"

#include "gameplay/Gameplay.h"

void KillEffectMaster::Kill(int i) {
    if (isOver) return;
    if (i == kHeadShot) {
        // The flag is set ahead of PlayBanner's own checks, so the index and the entry are tested
        // here too.
        if (static_cast<int>(allEffect.size()) > kHeadShot && allEffect[kHeadShot])
            allEffect[kHeadShot]->playHeadShot = true;
        PlayBanner(kHeadShot);
        return;
    }
    if (i == kBodyShot) {
        PlayBanner(kBodyShot);
        return;
    }
    // PlayBanner clears old banners only for the two shot indices, so a final banner needs this
    // call.
    HidePassingBanners();
    isOver = true;
    if (i == kCivilianKilled || i == kOutOfArrows) {
        PlayBanner(i);
        return;
    }
    const int length = static_cast<int>(allEffect.size());
    // Any other index means level complete. With nine banners the range is 2 to 7 and the clamp
    // holds k at 6 or less, clear of the two loss banners at 7 and 8.
    int k = core::Random::Range(kLevelComplete, length - 2);
    if (k > length - 3) k = length - 3;
    PlayBanner(k);
}

void KillEffectMaster::Boss() {
    if (playedBoss) return;
    playedBoss = true;
    PlayIntro(bossLevel);
}

void KillEffectMaster::Sivilian() {
    // Each civilian calls this from its Start; only the first call counts.
    if (playedSivilian) return;
    playedSivilian = true;
    PlayIntro(sivilianLevel);
}

void KillEffectMaster::ShowWaitingIntro() {
    if (!waitingIntro) return;
    KillEffect* banner = waitingIntro.Get();
    // Emptied before playing, so a second call shows nothing.
    waitingIntro = nullptr;
    PlayPassing(banner);
}

void KillEffectMaster::PlayIntro(const core::Ref<KillEffect>& banner) {
    if (GamePlayManager::OnHomeScreen()) {
        // A level with both intros shows the later, which would replace the first anyway.
        waitingIntro = banner;
        return;
    }
    PlayPassing(banner.Get());
}

void KillEffectMaster::Missed() {
    if (!isOver) PlayPassing(missed.Get());
}

void KillEffectMaster::Bitten() {
    if (!isOver) PlayPassing(bitten.Get());
}

void KillEffectMaster::ClearForAim() {
    HidePassingBanners();
}

void KillEffectMaster::PlayPassing(KillEffect* banner) {
    if (!banner) return;
    HidePassingBanners(banner);
    banner->Play();
}

void KillEffectMaster::HidePassingBanners(const KillEffect* keep) {
    HideShotBanners();
    for (KillEffect* banner : {bossLevel.Get(), sivilianLevel.Get(), missed.Get(), bitten.Get()})
        if (banner && banner != keep) banner->gameObject().SetActive(false);
}

void KillEffectMaster::PlayBanner(int i) {
    if (i < 0 || i >= static_cast<int>(allEffect.size()) || !allEffect[i]) {
        core::LogError(gameObject().name, ": KillEffectMaster.allEffect has no banner ", i);
        return;
    }
    // The banner before it gives way, so two never stack.
    if (i == kHeadShot || i == kBodyShot) HidePassingBanners(allEffect[i].Get());
    allEffect[i]->Play();
}

void KillEffectMaster::HideShotBanners() {
    for (int i : {kHeadShot, kBodyShot})
        if (i < static_cast<int>(allEffect.size()) && allEffect[i])
            allEffect[i]->gameObject().SetActive(false);
}

ARCHERY_CLASS(KillEffectMaster);
