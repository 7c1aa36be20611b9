#pragma once
// The advertising service on desktop machines (and headless runs): a show puts
// a full-screen advertisement card up for a few seconds of real time. Left to
// run out it reports finished; its close button ends it early, reported as
// skipped. The preference "DesktopAdsFail" = 1 makes every show fail instead.
// Interstitials are paced as an ad network's dashboard paces them: the first
// requests of a run go unfilled, and one that shows keeps the next away for a
// while of real time. A paced request reports no fill, as the SDK would.
// Rewarded videos are asked for by the player and never paced.
// Callbacks reach the listeners on the main thread, after the frame calls.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/device/AdsService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace device {

class DesktopAdsService : public core::EngineSystem, public AdsService {
public:
    static constexpr float kInterstitialSeconds = 3;
    static constexpr float kRewardedSeconds = 5;
    static constexpr const char* kFailKey = "DesktopAdsFail";
    // Seconds of real time from one interstitial shown to the next; 0: no interval.
    static constexpr const char* kIntervalKey = "DesktopAdsInterstitialInterval";
    static constexpr float kDefaultIntervalSeconds = 90;
    // Interstitial requests of a run left unfilled before the first card; 0: none.
    // The game asks twice per Next or Retry, so four covers a new player's
    // first two levels.
    static constexpr const char* kGraceKey = "DesktopAdsInterstitialGrace";
    static constexpr int kDefaultGraceRequests = 4;

    void Initialize(std::string_view gameId, bool testMode) override;
    void Show() override;
    void Show(std::string_view placementId) override;

    // The close button: ends the card early.
    void Close();
    // The placement on screen, or empty.
    const std::string& showing() const;
    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    void AfterUpdate() override;

protected:
    void AddListenerComponent(core::Component& listener) override;

private:
    struct Callback {
        enum class Kind { Ready, Error, Start, Finish } kind;
        std::string text;  // placement, or the error message
        ShowResult result = ShowResult::Failed;
    };
    struct Card {
        std::string placement;
        float duration = 0;
        float remaining = 0;
        core::Ref<core::GameObject> root;
        core::Ref<ui::Text> countdown;
        core::Ref<ui::Image> progress;
    };

    void ShowPlacement(std::string placement, float seconds);
    // Why an interstitial asked for now goes unfilled; empty when it may show.
    std::string PacingRefusal();
    void Fail(const std::string& placement, const std::string& message);
    void Finish(ShowResult result);
    void BuildCard(Card& card);
    void UpdateCountdown();
    void Deliver();

    std::vector<core::Ref<core::Component>> listeners_;
    std::deque<Callback> pending_;
    std::optional<Card> card_;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = true;
    float clock_ = 0;  // real seconds since the service started
    int interstitialRequests_ = 0;
    std::optional<float> lastInterstitialAt_;
};

}  // namespace device
