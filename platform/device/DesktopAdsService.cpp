/*
 * Turns a show request into a card of UI objects with a countdown, and reports to listeners
 * through queued callbacks. Initialize and Show report only by adding to pending_; AfterUpdate
 * advances the clock, updates or ends the card and then delivers, so listeners are not called from
 * inside Show. One card at most is up, held in card_, and it ends by its countdown, its close
 * button or the loss of its root object. Initialize has to come first, or a show fails.
 */
#include "platform/device/DesktopAdsService.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace device {
namespace {

const bool desktopAdsServiceRegistered =
    core::RegisterSystem(core::SystemOrder::Ads, [](const core::EngineOptions&) {
        return std::unique_ptr<core::EngineSystem>(new DesktopAdsService());
    });

// The card draws above everything the game puts up.
constexpr int kCardSortingOrder = 30000;

// The rect keeps its own pivot. Position and size left at zero make it fill its anchors, as the
// backdrop does from {0, 0} to {1, 1}.
core::GameObject* AddRect(core::Transform& parent, const char* name, core::Vector2 anchorMin,
                          core::Vector2 anchorMax, core::Vector2 position = {0, 0},
                          core::Vector2 size = {0, 0}) {
    core::GameObject* o = core::GameObject::Create(name, &parent);
    auto* rect = o->AddComponent<ui::RectTransform>();
    rect->SetPlacement({anchorMin, anchorMax, rect->pivot(), position, size});
    return o;
}

ui::Text* AddText(core::GameObject& o, const std::string& text, int fontSize, core::Color color,
                  bool bold = false) {
    auto* label = o.AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    // Keeps labels from taking the pointer, so a press on the X goes to the close button around
    // it.
    label->raycastTarget = false;
    return label;
}

}  // namespace

AdsService* AdsService::Current() {
    core::Engine* engine = core::Engine::Current();
    return engine ? engine->GetSystem<AdsService>() : nullptr;
}

void DesktopAdsService::AddListenerComponent(core::Component& listener) {
    (void)desktopAdsServiceRegistered;
    // Adding a component twice keeps one entry, so it hears each callback once. Entries do not
    // keep the component alive; Deliver removes those whose component is gone.
    for (auto& l : listeners_)
        if (l.Get() == &listener) return;
    listeners_.emplace_back(&listener);
}

void DesktopAdsService::Initialize(std::string_view gameId, bool testMode) {
    if (initialized_) return;  // the service starts once per run, as the SDK does
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    core::LogInfo("ads: desktop service for game ", gameId_, testMode_ ? " (test mode)" : "");
    // Ready is queued, so a listener added after Initialize but before the next delivery still
    // hears it.
    pending_.push_back({Callback::Kind::Ready, std::string(kDefaultPlacement)});
}

void DesktopAdsService::Show() {
    ShowPlacement(std::string(kDefaultPlacement), kInterstitialSeconds);
}

void DesktopAdsService::Show(std::string_view placementId) {
    // Naming the default placement is the same as calling Show() without one; any other name is
    // treated as a rewarded video.
    const bool interstitial = placementId == kDefaultPlacement;
    ShowPlacement(std::string(placementId), interstitial ? kInterstitialSeconds : kRewardedSeconds);
}

const std::string& DesktopAdsService::showing() const {
    // The function returns a reference, so it needs a string that outlives the call when there is
    // no card.
    static const std::string none;
    return card_ ? card_->placement : none;
}

void DesktopAdsService::ShowPlacement(std::string placement, float seconds) {
    if (!initialized_) {
        Fail(placement, "the ad service is not initialised");
        return;
    }
    const bool interstitial = placement == kDefaultPlacement;
    if (interstitial) {
        if (std::string refusal = PacingRefusal(); !refusal.empty()) {
            Fail(placement, refusal);
            return;
        }
    }
    if (card_) {
        // One advertisement at a time; the one on screen reports for itself.
        pending_.push_back({Callback::Kind::Error, "an advertisement is already showing"});
        return;
    }
    if (core::PreferencesStore::GetInt(kFailKey, 0) == 1) {
        Fail(placement, "the show failed (" + std::string(kFailKey) + " is set)");
        return;
    }
    // Set only after the refusals above have passed, so a failed request does not restart the
    // interval.
    if (interstitial) lastInterstitialAt_ = clock_;
    card_ = Card{std::move(placement), seconds, seconds, nullptr, nullptr, nullptr};
    BuildCard(*card_);
    UpdateCountdown();
    pending_.push_back({Callback::Kind::Start, card_->placement});
}

// An empty result means the show may go on. With a grace of 2, requests 1 and 2 are refused and
// request 3 reaches the interval test. With an interval of 60 and the last interstitial at clock
// 100, a request at 159 is refused and one at 160 passes. The first interstitial has no earlier
// one to wait for.
std::string DesktopAdsService::PacingRefusal() {
    ++interstitialRequests_;
    const int grace = core::PreferencesStore::GetInt(kGraceKey, kDefaultGraceRequests);
    if (interstitialRequests_ <= grace)
        return "no fill: request " + std::to_string(interstitialRequests_) + " of the first " +
               std::to_string(grace) + " (" + kGraceKey + ")";
    const float interval = core::PreferencesStore::GetFloat(kIntervalKey, kDefaultIntervalSeconds);
    if (lastInterstitialAt_ && clock_ - *lastInterstitialAt_ < interval)
        return "no fill: the last interstitial was less than " +
               std::to_string(static_cast<int>(interval)) + " s ago (" + kIntervalKey + ")";
    return {};
}

// Listeners get the error first and then a Failed finish, so code waiting for the end of a show is
// released even though no card appeared.
void DesktopAdsService::Fail(const std::string& placement, const std::string& message) {
    pending_.push_back({Callback::Kind::Error, message});
    pending_.push_back({Callback::Kind::Finish, placement, ShowResult::Failed});
}

void DesktopAdsService::Close() {
    if (card_) Finish(ShowResult::Skipped);
}

void DesktopAdsService::Finish(ShowResult result) {
    if (card_->root) core::Destroy(card_->root.Get());
    // The placement is copied into the queue before reset destroys the card that holds it.
    pending_.push_back({Callback::Kind::Finish, card_->placement, result});
    card_.reset();
}

void DesktopAdsService::AfterUpdate() {
    // Unscaled time, so a game paused by its time scale still lets the advertisement run out.
    clock_ += core::Time::unscaledDeltaTime;
    if (card_) {
        if (!card_->root) {
            Finish(ShowResult::Skipped);  // something took the card away before its end
        } else {
            card_->remaining -= core::Time::unscaledDeltaTime;
            if (card_->remaining <= 0) {
                Finish(ShowResult::Finished);
            } else {
                UpdateCountdown();
            }
        }
    }
    Deliver();
}

void DesktopAdsService::Deliver() {
    // Listeners may show another advertisement from a callback; that one's
    // callbacks wait for the next delivery. Most frames have none: an empty
    // deque still takes memory, so nothing is made then.
    if (pending_.empty()) {
        std::erase_if(listeners_, [](const core::Ref<core::Component>& l) { return !l; });
        return;
    }
    std::deque<Callback> now;
    now.swap(pending_);
    for (const Callback& c : now) {
        // Copied for each callback: a listener may add another one, which can reallocate
        // listeners_ during the loop. The newcomer then hears the rest of this batch, starting
        // with the next callback.
        std::vector<core::Ref<core::Component>> listeners = listeners_;
        for (auto& ref : listeners) {
            // An earlier listener may have destroyed this component, so the reference is resolved
            // only now, and a dead one is skipped.
            auto* listener = dynamic_cast<AdsListener*>(ref.Get());
            if (!listener) continue;
            switch (c.kind) {
                case Callback::Kind::Ready:
                    listener->OnAdsReady(c.text);
                    break;
                case Callback::Kind::Error:
                    listener->OnAdsDidError(c.text);
                    break;
                case Callback::Kind::Start:
                    listener->OnAdsDidStart(c.text);
                    break;
                case Callback::Kind::Finish:
                    listener->OnAdsDidFinish(c.text, c.result);
                    break;
            }
        }
    }
    std::erase_if(listeners_, [](const core::Ref<core::Component>& l) { return !l; });
}

void DesktopAdsService::UpdateCountdown() {
    if (!card_->countdown) return;
    // Rounding up keeps the label from reading 0 while time is left. With a duration of 10 and 2.5
    // remaining it shows 3 s, and the bar is filled to 1 - 2.5 / 10 = 0.75.
    const int seconds = static_cast<int>(std::ceil(card_->remaining));
    const bool rewarded = card_->placement != kDefaultPlacement;
    card_->countdown->SetText((rewarded ? "Reward in " : "Continue in ") + std::to_string(seconds) +
                              " s");
    if (card_->progress) card_->progress->fillAmount = 1 - card_->remaining / card_->duration;
}

void DesktopAdsService::BuildCard(Card& card) {
    core::GameObject* root = core::GameObject::Create("AdvertisementCard");
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>()->sortingOrder = kCardSortingOrder;
    // A scene change during the advertisement would otherwise destroy the card, and AfterUpdate
    // would report it as Skipped.
    core::DontDestroyOnLoad(root);
    card.root = root;

    // The whole screen: nothing behind the card takes the pointer while it is up.
    core::GameObject* backdrop = AddRect(root->transform(), "Backdrop", {0, 0}, {1, 1});
    backdrop->AddComponent<ui::Image>()->color = {0.07f, 0.08f, 0.12f, 1};

    core::GameObject* panel =
        AddRect(backdrop->transform(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 1100});
    panel->AddComponent<ui::Image>()->color = {0.16f, 0.45f, 0.85f, 1};
    const bool rewarded = card.placement != kDefaultPlacement;
    AddText(*AddRect(panel->transform(), "Badge", {0, 1}, {1, 1}, {0, -90}, {-80, 100}),
            testMode_ ? "TEST ADVERTISEMENT" : "ADVERTISEMENT", 44, {1, 1, 1, 0.8f}, true);
    AddText(*AddRect(panel->transform(), "Title", {0, 0.5f}, {1, 0.5f}, {0, 160}, {-80, 260}),
            rewarded ? "Watch to the end\nfor your reward" : "A word from\nour sponsors", 80,
            core::Color::White(), true);
    AddText(*AddRect(panel->transform(), "Placement", {0, 0.5f}, {1, 0.5f}, {0, -60}, {-80, 80}),
            card.placement + "  ·  game " + gameId_, 36, {1, 1, 1, 0.7f});
    card.countdown =
        AddText(*AddRect(panel->transform(), "Countdown", {0, 0}, {1, 0}, {0, 190}, {-80, 110}), "",
                60, core::Color::White(), true);
    core::GameObject* track =
        AddRect(panel->transform(), "Progress", {0, 0}, {1, 0}, {0, 90}, {-160, 24});
    track->AddComponent<ui::Image>()->color = {0, 0, 0, 0.3f};
    core::GameObject* fill = AddRect(track->transform(), "Fill", {0, 0}, {1, 1});
    card.progress = fill->AddComponent<ui::Image>();
    card.progress->color = core::Color::White();
    card.progress->type = ui::Image::Type::Filled;
    card.progress->fillAmount = 0;

    // Anchored to the top right corner of the screen, not of the panel. A press ends the show as
    // Skipped, and listeners hear of it at the next delivery.
    core::GameObject* close =
        AddRect(root->transform(), "CloseButton", {1, 1}, {1, 1}, {-110, -110}, {140, 140});
    close->AddComponent<ui::Image>()->color = {0, 0, 0, 0.55f};
    close->AddComponent<ui::Button>()->onClick.AddListener([this] { Close(); });
    AddText(*AddRect(close->transform(), "Label", {0, 0}, {1, 1}), "X", 72, core::Color::White(),
            true);
}

}  // namespace device
