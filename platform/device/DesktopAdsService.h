#pragma once
// The advertising service on desktop machines (and headless runs): a show puts
// a full-screen advertisement card up for a few seconds of real time. Left to
// run out it reports finished; its close button ends it early, reported as
// skipped. The preference "DesktopAdsFail" = 1 makes every show fail instead.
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
};

}  // namespace device
