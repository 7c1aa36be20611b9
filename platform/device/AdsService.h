#pragma once
// The advertising service the game shows interstitials and rewarded videos
// through. The real SDK lives outside this machine; DesktopAdsService stands
// in for it with an advertisement card a person can see, finish or close.
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Component.h"

namespace device {

enum class ShowResult { Failed, Skipped, Finished };

// The SDK's callbacks, in the order they come: ready, error, start, finish.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class AdsService {
public:
    // The service of the running engine; null when there is no engine.
    static AdsService* Current();

    virtual ~AdsService() = default;

    // A component listens for as long as it lives; nothing else unregisters it.
    template <class T>
    requires std::is_base_of_v<core::Component, T> && std::is_base_of_v<AdsListener, T>
    void AddListener(T& listener) { AddListenerComponent(listener); }
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    // The default placement (an interstitial).
    virtual void Show() = 0;
    virtual void Show(std::string_view placementId) = 0;

    // Placement shown by Show() without an identifier.
    static constexpr std::string_view kDefaultPlacement = "video";

protected:
    // The component is known to implement AdsListener.
    virtual void AddListenerComponent(core::Component& listener) = 0;
};

}  // namespace device
