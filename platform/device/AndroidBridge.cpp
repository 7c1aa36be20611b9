#include "platform/device/AndroidBridge.h"

#include <map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/device/Vibrator.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/backend/Window.h"

namespace device {
namespace {

// Null when the argument is missing or boxed as another type, so callers test count and type
// together. No conversion is made: an int32_t 50 asked for as int64_t gives null.
template <class T>
const T* Arg(const AndroidArgs& args, size_t index) {
    return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}

constexpr const char* kIntentClass = "android.content.Intent";
// The values Android gives these static fields of the intent class.
const std::map<std::string, std::string, std::less<>> kIntentConstants = {
    {"ACTION_SEND", "android.intent.action.SEND"},
    {"ACTION_CHOOSER", "android.intent.action.CHOOSER"},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    {"EXTRA_TEXT", "android.intent.extra.TEXT"},
    {"EXTRA_TITLE", "android.intent.extra.TITLE"},
};

// A function-local static is built on first use, so the setter works even during static
// initialisation. Returning a reference lets SetDesktopToast replace the value that Toast reads.
AndroidBridge::ShowToast& DesktopToast() {
    static AndroidBridge::ShowToast toast;
    return toast;
}

AndroidBridge::CopyText& DesktopClipboard() {
    static AndroidBridge::CopyText copy;
    return copy;
}

void Toast(const std::string& message) {
    if (DesktopToast()) {
        DesktopToast()(message);
    } else {
        core::LogInfo("toast: ", message);
    }
}

// `done` hears whether the text is on the clipboard, which a page learns only later.
void CopyToClipboard(const std::string& text, render::Window::ClipboardDone done) {
    // An installed function answers at once, so done runs before this returns. With the window it
    // may run later, so it must not hold references to the caller's locals.
    if (DesktopClipboard()) {
        std::string error;
        const bool copied = DesktopClipboard()(text, error);
        done(copied, error);
        return;
    }
    render::RenderSystem* renderer = render::RenderSystem::Current();
    if (!renderer || !renderer->window()) {
        done(false, "no window, so no clipboard");
        return;
    }
    renderer->window()->CopyToClipboard(text, std::move(done));
}

// An intent as the share sheet reads it: action, type and string extras; a
// chooser also carries the intent it wraps.
class DesktopIntent : public AndroidObject {
public:
    std::shared_ptr<AndroidObject> CallObject(std::string_view method,
                                              const AndroidArgs&) override {
        core::LogWarning("intent: no method '", method, "' returning an object");
        return nullptr;
    }
    void Call(std::string_view method, const AndroidArgs& args) override {
        const std::string* first = Arg<std::string>(args, 0);
        const std::string* second = Arg<std::string>(args, 1);
        // Argument count and types choose the branch together, as overloads do in Java; a putExtra
        // with a value that is not a string falls through to the warning.
        if (method == "setAction" && args.size() == 1 && first) {
            action = *first;
        } else if (method == "setType" && args.size() == 1 && first) {
            type = *first;
        } else if (method == "putExtra" && args.size() == 2 && first && second) {
            extras[*first] = *second;
        } else {
            core::LogWarning("intent: no method '", method, "' taking these ", args.size(),
                             " arguments");
        }
    }

    // The text a person would share, if this is (or wraps) a plain-text send.
    std::optional<std::string> SharedText() const {
        // A chooser has no text of its own, so the answer comes from the intent it wraps. For a
        // chooser around a plain-text send with the text "hi", the first call recurses and the
        // second returns "hi". A chooser without a target falls to the next test and gives
        // nothing.
        if (action == kIntentConstants.at("ACTION_CHOOSER") && target) return target->SharedText();
        if (action != kIntentConstants.at("ACTION_SEND") || type != "text/plain")
            return std::nullopt;
        auto text = extras.find(kIntentConstants.at("EXTRA_TEXT"));
        // A send without EXTRA_TEXT gives nothing, while an empty text is still returned and
        // copied.
        if (text == extras.end()) return std::nullopt;
        return text->second;
    }

    std::string action, type;
    std::map<std::string, std::string> extras;
    std::shared_ptr<DesktopIntent> target;  // of a chooser
};

class DesktopIntentClass : public AndroidClass {
public:
    std::shared_ptr<AndroidObject> GetStatic(std::string_view field) override {
        core::LogWarning(kIntentClass, ": no static object field '", field, "'");
        return nullptr;
    }
    std::optional<std::string> GetStaticString(std::string_view field) override {
        auto constant = kIntentConstants.find(field);
        if (constant != kIntentConstants.end()) return constant->second;
        core::LogWarning(kIntentClass, ": no static string field '", field, "'");
        return std::nullopt;
    }
    std::shared_ptr<AndroidObject> New(const AndroidArgs& args) override {
        if (args.empty()) return std::make_shared<DesktopIntent>();
        core::LogWarning(kIntentClass, ": no constructor taking ", args.size(), " arguments");
        return nullptr;
    }
    std::shared_ptr<AndroidObject> CallStatic(std::string_view method,
                                              const AndroidArgs& args) override {
        const auto* intent = Arg<std::shared_ptr<AndroidObject>>(args, 0);
        const std::string* title = Arg<std::string>(args, 1);
        // The cast gives null for a null object or for one that is not a DesktopIntent, and the
        // condition below then rejects the call.
        auto target = intent ? std::dynamic_pointer_cast<DesktopIntent>(*intent) : nullptr;
        if (method == "createChooser" && args.size() == 2 && target && title) {
            auto chooser = std::make_shared<DesktopIntent>();
            chooser->action = kIntentConstants.at("ACTION_CHOOSER");
            chooser->extras[kIntentConstants.at("EXTRA_TITLE")] = *title;
            // The chooser shares the wrapped intent instead of copying it, so extras put on that
            // intent afterwards still count when the share starts.
            chooser->target = std::move(target);
            return chooser;
        }
        core::LogWarning(kIntentClass, ": no static method '", method, "' taking these ",
                         args.size(), " arguments");
        return nullptr;
    }
};

// A desktop has no share sheet: the text goes to the clipboard, to be pasted
// wherever the person wants to share it.
void ShareOnDesktop(const DesktopIntent& intent) {
    std::optional<std::string> text = intent.SharedText();
    if (!text) {
        core::LogWarning("activity: no desktop stand-in for the intent '", intent.action, "'");
        return;
    }
    // The callback captures nothing, since it may run after the intent is gone.
    CopyToClipboard(*text, [](bool copied, const std::string& error) {
        if (copied) {
            Toast(core::Strings::Get("toast.link_copied"));
        } else {
            core::LogWarning("share: the text could not be copied: ", error);
            Toast(core::Strings::Get("toast.copy_failed"));
        }
    });
}

// The system vibrator: "vibrate" (long) or (long[], int), and "cancel".
class DesktopVibratorService : public AndroidObject {
public:
    std::shared_ptr<AndroidObject> CallObject(std::string_view method,
                                              const AndroidArgs&) override {
        core::LogWarning("vibrator: no method '", method, "' returning an object");
        return nullptr;
    }
    void Call(std::string_view method, const AndroidArgs& args) override {
        // A single int64_t takes the first branch, a vector with an int32_t the second. A lone
        // int32_t matches neither and is only logged, so callers must box the duration as int64_t.
        if (method == "vibrate" && args.size() == 1 && Arg<int64_t>(args, 0)) {
            vibrator_->Vibrate(*Arg<int64_t>(args, 0));
        } else if (method == "vibrate" && args.size() == 2 && Arg<std::vector<int64_t>>(args, 0) &&
                   Arg<int32_t>(args, 1)) {
            vibrator_->Vibrate(*Arg<std::vector<int64_t>>(args, 0), *Arg<int32_t>(args, 1));
        } else if (method == "cancel" && args.empty()) {
            vibrator_->Cancel();
        } else {
            core::LogWarning("vibrator: no method '", method, "' taking ", args.size(),
                             " arguments");
        }
    }

private:
    std::unique_ptr<Vibrator> vibrator_ = Vibrator::Create();
};

class DesktopActivity : public AndroidObject {
public:
    std::shared_ptr<AndroidObject> CallObject(std::string_view method,
                                              const AndroidArgs& args) override {
        const std::string* name = Arg<std::string>(args, 0);
        if (method == "getSystemService" && args.size() == 1 && name) {
            if (*name == "vibrator") {
                // Made on the first request and then kept, so a vibrate and a cancel that come
                // through separate getSystemService calls reach the same Vibrator.
                if (!vibrator_) vibrator_ = std::make_shared<DesktopVibratorService>();
                return vibrator_;
            }
            core::LogWarning("activity: no desktop stand-in for the system service '", *name, "'");
            return nullptr;
        }
        core::LogWarning("activity: no method '", method, "' returning an object");
        return nullptr;
    }
    void Call(std::string_view method, const AndroidArgs& args) override {
        const auto* object = Arg<std::shared_ptr<AndroidObject>>(args, 0);
        // Anything but a DesktopIntent leaves this null, and the call ends in the warning.
        auto intent = object ? std::dynamic_pointer_cast<DesktopIntent>(*object) : nullptr;
        if (method == "startActivity" && args.size() == 1 && intent) {
            ShareOnDesktop(*intent);
            return;
        }
        core::LogWarning("activity: no method '", method, "' taking these ", args.size(),
                         " arguments");
    }

private:
    std::shared_ptr<DesktopVibratorService> vibrator_;
};

class DesktopPlayerClass : public AndroidClass {
public:
    std::shared_ptr<AndroidObject> GetStatic(std::string_view field) override {
        if (field == "currentActivity") return activity_;
        core::LogWarning(AndroidBridge::kPlayerClass, ": no static field '", field, "'");
        return nullptr;
    }

private:
    std::shared_ptr<DesktopActivity> activity_ = std::make_shared<DesktopActivity>();
};

class DesktopAndroidBridge : public AndroidBridge {
public:
    std::shared_ptr<AndroidClass> FindClass(std::string_view className) override {
        if (className == kPlayerClass) {
            // The player class is cached because its activity keeps the vibrator service; the
            // intent class has no state, so each lookup below can build a new one.
            if (!player_) player_ = std::make_shared<DesktopPlayerClass>();
            return player_;
        }
        if (className == kIntentClass) return std::make_shared<DesktopIntentClass>();
        core::LogWarning("Android bridge: no desktop stand-in for the class '", className, "'");
        return nullptr;
    }

private:
    std::shared_ptr<DesktopPlayerClass> player_;
};

std::shared_ptr<AndroidBridge>& Installed() {
    static std::shared_ptr<AndroidBridge> installed;
    return installed;
}

}  // namespace

// Fallback for classes that do not override it, such as DesktopPlayerClass. The caller gets an
// empty optional and must test it before use.
std::optional<std::string> AndroidClass::GetStaticString(std::string_view field) {
    core::LogWarning("Android class: no static string field '", field, "'");
    return std::nullopt;
}

std::shared_ptr<AndroidObject> AndroidClass::New(const AndroidArgs&) {
    core::LogWarning("Android class: no constructor");
    return nullptr;
}

std::shared_ptr<AndroidObject> AndroidClass::CallStatic(std::string_view method,
                                                        const AndroidArgs&) {
    core::LogWarning("Android class: no static method '", method, "'");
    return nullptr;
}

// An empty function is a valid value: Toast tests for it and goes back to the log line.
void AndroidBridge::SetDesktopToast(ShowToast toast) {
    DesktopToast() = std::move(toast);
}

void AndroidBridge::SetDesktopClipboard(CopyText copy) {
    DesktopClipboard() = std::move(copy);
}

AndroidBridge& AndroidBridge::Current() {
    if (auto& installed = Installed()) return *installed;
    static DesktopAndroidBridge desktop;
    return desktop;
}

// Gives up the hold on the previous bridge, which is destroyed here unless someone else still owns
// it.
void AndroidBridge::Install(std::shared_ptr<AndroidBridge> bridge) {
    Installed() = std::move(bridge);
}

}  // namespace device
