#pragma once
// The binding to the advertising service: it initialises the service, shows
// interstitials and the rewarded video, and turns a finished rewarded video
// into a skipped level. One instance persists across scene loads.
#include <string>

#include "platform/core/Core.h"
#include "platform/device/AdsService.h"

class AdsServiceManager : public core::Component, public device::AdsListener {
public:
    static inline core::Ref<AdsServiceManager> instance;

    // An interstitial of the default placement; nobody waits for it.
    void ShowInterstitial();
    // The rewarded placement, shown without asking whether it is ready.
    void ShowReweardedVideo();

    std::string gameId = "3567078";  // the game at the advertising service
    bool testMode = true;

    static void Reflect(core::ClassBuilder<AdsServiceManager>& c) {
        c.Field("gameId", &AdsServiceManager::gameId)
            .Field("testMode", &AdsServiceManager::testMode)
            .Method("ShowInterstitial", &AdsServiceManager::ShowInterstitial)
            .Method("ShowReweardedVideo", &AdsServiceManager::ShowReweardedVideo);
    }

    void Start() override;

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, device::ShowResult result) override;

private:
    std::string RewardedPlacementId = "rewardedVideo";
};
