#pragma once
// The facade the game's rewarded actions go through (extra coins, a reopened
// chest, coins on the skin screen). It grants the reward at once, with no
// advertisement.
#include <functional>

#include "platform/core/Core.h"

class AdManager : public core::Component {
public:
    using OnLoad = std::function<void()>;  // the reward to grant

    static inline core::Ref<AdManager> me;

    void ShowRewardVideo(const OnLoad& onComplete);
    // The facade shows no advertisements, so there is nothing to show or cancel.
    void ShowInterstitial() {}
    void Cancel() {}

    static void Reflect(core::ClassBuilder<AdManager>& c) {
        c.Method("ShowInterstitial", &AdManager::ShowInterstitial)
            .Method("Cancel", &AdManager::Cancel);
    }

    void Awake() override;
};
