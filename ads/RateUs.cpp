#include "ads/RateUs.h"

#include <algorithm>
#include <string>

#include "gameplay/Gameplay.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Application.h"

namespace {

constexpr int kMaxCounter = 5;  // from here on the prompt never shows
constexpr int kChecksBetweenPrompts = 5;

// The store page in English, whatever the phone's language.
std::string StorePage() {
    return device::Application::storeDetailsAddress() + device::Application::identifier() +
           "&hl=en";
}

}  // namespace

// A new engine run is a new start of the application.
const bool RateUs::runStaticsReset_ = core::OnRunStart([] { val = 3; });

void RateUs::Reflect(core::ClassBuilder<RateUs>& c) {
    c.Field("rateUs", &RateUs::rateUs)
        .Method("Check", &RateUs::Check)
        .Method("Show", &RateUs::Show)
        .Method("RateNow", &RateUs::RateNow)
        .Method("Later", &RateUs::Later)
        .Method("Cancel", &RateUs::Cancel)
        .Method("Share", &RateUs::Share);
}

void RateUs::Awake() {
    (void)runStaticsReset_;
    // On a desktop the share ends in a toast, which is the game's to show.
    device::AndroidBridge::SetDesktopToast([](const std::string& message) {
        if (MessageSystem::me) MessageSystem::me->Show(message);
    });
}

void RateUs::ChangeCounter(int by) {
    const int counter = core::PreferencesStore::GetInt("Rate", 0) + by;
    core::PreferencesStore::SetInt("Rate", std::clamp(counter, 0, kMaxCounter));
}

void RateUs::Check() {
    ++val;
    if (core::PreferencesStore::GetInt("Rate", 0) > kMaxCounter - 1) return;
    if (val > kChecksBetweenPrompts) {
        val = 0;
        Show();
    }
}

void RateUs::Show() {
    core::SetActive(rateUs, true);
    ChangeCounter(+1);
}

void RateUs::RateNow() {
    core::SetActive(rateUs, false);
    ChangeCounter(+2);
    device::Application::OpenURL(StorePage());
}

void RateUs::Later() {
    core::SetActive(rateUs, false);
    ChangeCounter(-1);
}

void RateUs::Cancel() {
    core::SetActive(rateUs, false);
}

void RateUs::Share() {
    if (_isProcessing) return;
    ShareText();
    _isProcessing = true;
}

void RateUs::ShareText() {
    const std::string message = core::Strings::Format("share.text", {StorePage()});
    // Android decides how to present the targets: no chooser around it.
    device::Application::ShareText(device::Application::productName(), message, std::nullopt);
}

void RateUs::OnApplicationFocus(bool focused) {
    if (focused) _isProcessing = false;
}

ARCHERY_CLASS(RateUs);
