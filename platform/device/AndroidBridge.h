#pragma once
// The engine's bridge to Android classes: create an object of a class, read
// a static field, call a method (with or without an object result), call a
// static method, with boxed arguments. On a phone it reaches the Java side; on
// desktop machines a stand-in answers the calls the game makes: the player
// class's current activity and its vibrator service (which plays the
// platform's Vibrator), and the share intent, which copies its text to the
// clipboard and says so in a toast.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace device {

class AndroidObject;

// A boxed argument as Java sees it: int, long, String, long[] or an object.
using AndroidValue = std::variant<int32_t, int64_t, std::string, std::vector<int64_t>,
                                  std::shared_ptr<AndroidObject>>;
using AndroidArgs = std::vector<AndroidValue>;

// An instance on the Android side. A null result: the call found nothing.
class AndroidObject {
public:
    virtual ~AndroidObject() = default;
    virtual std::shared_ptr<AndroidObject> CallObject(std::string_view method,
                                                      const AndroidArgs& args) = 0;
    virtual void Call(std::string_view method, const AndroidArgs& args) = 0;
};

class AndroidClass {
public:
    virtual ~AndroidClass() = default;
    virtual std::shared_ptr<AndroidObject> GetStatic(std::string_view field) = 0;
    // A class that cannot do these logs it and answers null.
    virtual std::optional<std::string> GetStaticString(std::string_view field);
    virtual std::shared_ptr<AndroidObject> New(const AndroidArgs& args);
    virtual std::shared_ptr<AndroidObject> CallStatic(std::string_view method,
                                                      const AndroidArgs& args);
};

class AndroidBridge {
public:
    // The engine's player class; its static "currentActivity" is the running activity.
    static constexpr const char* kPlayerClass = "com.archery.engine.GamePlayer";

    // The installed bridge, or the desktop stand-in.
    static AndroidBridge& Current();
    // A device build's bridge, or a test's; null puts the desktop stand-in back.
    static void Install(std::shared_ptr<AndroidBridge> bridge);

    virtual ~AndroidBridge() = default;
    // Null when the class is unknown.
    virtual std::shared_ptr<AndroidClass> FindClass(std::string_view className) = 0;

    // What the desktop stand-in uses to show a share: a toast (the game's,
    // installed by the game; a log line until then) and the clipboard (the
    // window's; a run without a window cannot reach one). Empty puts the default back.
    using ShowToast = std::function<void(const std::string& message)>;
    using CopyText = std::function<bool(const std::string& text, std::string& error)>;
    static void SetDesktopToast(ShowToast toast);
    static void SetDesktopClipboard(CopyText copy);
};

}  // namespace device
