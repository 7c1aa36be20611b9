#include "ads/AdsServiceManager.h"

#include "gameplay/Gameplay.h"

void AdsServiceManager::Start() {
    if (!instance) {
        instance = this;
        core::DontDestroyOnLoad(&gameObject());
    }
    if (device::AdsService* service = device::AdsService::Current()) {
        service->AddListener(*this);
        service->Initialize(gameId, testMode);
    }
}

void AdsServiceManager::ShowInterstitial() {
    if (device::AdsService* service = device::AdsService::Current()) service->Show();
}

void AdsServiceManager::ShowReweardedVideo() {
    if (device::AdsService* service = device::AdsService::Current())
        service->Show(RewardedPlacementId);
}

void AdsServiceManager::OnAdsReady(const std::string&) {}
void AdsServiceManager::OnAdsDidError(const std::string&) {}
void AdsServiceManager::OnAdsDidStart(const std::string&) {}

void AdsServiceManager::OnAdsDidFinish(const std::string& placementId, device::ShowResult result) {
    // A copy in a reloaded scene listens too; only the persistent one acts,
    // so one finished video skips one level, not one per copy.
    if (instance.Get() != this) return;
    switch (result) {
        case device::ShowResult::Failed:
            core::LogWarning("The ad did not finish due to an error.");
            break;
        case device::ShowResult::Finished:
            // Only the rewarded video skips: an interstitial watched to its end
            // would otherwise skip a level, whose reload shows the next one.
            if (placementId == RewardedPlacementId && GamePlayManager::me)
                GamePlayManager::me->OnCompleteVideo();
            break;
        case device::ShowResult::Skipped:
            break;
    }
}

ARCHERY_CLASS(AdsServiceManager);
