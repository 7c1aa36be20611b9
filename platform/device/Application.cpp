#include "platform/device/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferencesStore.h"
#include "platform/device/AndroidBridge.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/backend/Window.h"

namespace device {
namespace {

constexpr const char* kProductName = "Archery";
constexpr const char* kIdentifier = "com.archery.game";

bool OpeningAllowed() {
    const core::Engine* engine = core::Engine::Current();
    const bool windowed = engine && !engine->options().headless;
    // A stored value wins in both directions: 1 opens addresses even in a headless run, 0 blocks
    // them in a windowed one. Without an engine the default is 0.
    return core::PreferencesStore::GetInt("OpenAddresses", windowed ? 1 : 0) != 0;
}

}  // namespace

std::string Application::productName() {
    return kProductName;
}
std::string Application::identifier() {
    return kIdentifier;
}

std::string Application::storeDetailsAddress() {
    return core::PreferencesStore::GetString("StorePageAddress", kDefaultStoreDetailsAddress);
}

bool Application::OpenURL(const std::string& url) {
    if (!OpeningAllowed()) {
        core::LogInfo("not opening ", url, " (the setting OpenAddresses is off)");
        return false;
    }
    render::RenderSystem* renderer = render::RenderSystem::Current();
    if (!renderer || !renderer->window()) {
        core::LogWarning("no window to open ", url, " from");
        return false;
    }
    std::string error;
    if (!renderer->window()->OpenUrl(url, error)) {
        core::LogWarning(error);
        return false;
    }
    return true;
}

void Application::ShareText(const std::string& subject, const std::string& text,
                            const std::optional<std::string>& chooserTitle) {
    AndroidBridge& bridge = AndroidBridge::Current();
    std::shared_ptr<AndroidClass> intentClass = bridge.FindClass("android.content.Intent");
    std::shared_ptr<AndroidClass> playerClass = bridge.FindClass(AndroidBridge::kPlayerClass);
    if (!intentClass || !playerClass) return;
    std::shared_ptr<AndroidObject> intent = intentClass->New({});
    auto action = intentClass->GetStaticString("ACTION_SEND");
    auto subjectKey = intentClass->GetStaticString("EXTRA_SUBJECT");
    auto textKey = intentClass->GetStaticString("EXTRA_TEXT");
    // Everything dereferenced below is checked first, so a bridge that lacks one of these ends the
    // share here with no activity started.
    if (!intent || !action || !subjectKey || !textKey) return;
    intent->Call("setAction", {*action});
    intent->Call("setType", {std::string("text/plain")});
    intent->Call("putExtra", {*subjectKey, subject});
    intent->Call("putExtra", {*textKey, text});
    std::shared_ptr<AndroidObject> activity = playerClass->GetStatic("currentActivity");
    if (!activity) return;
    if (chooserTitle) {
        std::shared_ptr<AndroidObject> chooser =
            intentClass->CallStatic("createChooser", {intent, *chooserTitle});
        if (!chooser) return;
        activity->Call("startActivity", {chooser});
    } else {
        activity->Call("startActivity", {intent});
    }
}

}  // namespace device
