/*
 * Follows the same chain of calls that leads to the vibrator on a phone. FindClass hands out the
 * player class, its currentActivity field an activity, and getSystemService with "vibrator" the
 * object whose calls are recorded. Any other class, field or service request gives null. The
 * objects in the chain are created anew on each request and keep only a reference to the bridge,
 * so the records collect there and the bridge must outlive them.
 */
#pragma once
// Stands in for the phone's side of the Android bridge: the player class's
// activity hands out a vibrator that records every call made on it.
#include <string>
#include <vector>

#include "platform/device/AndroidBridge.h"

namespace audio_tests {

// Owns its method name, since the string_view it is built from need not outlive the call.
struct BridgeCall {
    std::string method;
    device::AndroidArgs args;
};

class RecordingBridge : public device::AndroidBridge {
public:
    std::vector<BridgeCall> vibratorCalls;
    int serviceLookups = 0;

    std::shared_ptr<device::AndroidClass> FindClass(std::string_view className) override {
        if (className != kPlayerClass) return nullptr;
        return std::make_shared<PlayerClass>(*this);
    }

private:
    class Vibrator : public device::AndroidObject {
    public:
        explicit Vibrator(RecordingBridge& b) : bridge_(b) {}
        std::shared_ptr<AndroidObject> CallObject(std::string_view,
                                                  const device::AndroidArgs&) override {
            return nullptr;
        }
        void Call(std::string_view method, const device::AndroidArgs& args) override {
            bridge_.vibratorCalls.push_back({std::string(method), args});
        }

    private:
        RecordingBridge& bridge_;
    };
    class Activity : public device::AndroidObject {
    public:
        explicit Activity(RecordingBridge& b) : bridge_(b) {}
        std::shared_ptr<AndroidObject> CallObject(std::string_view method,
                                                  const device::AndroidArgs& args) override {
            // The size is tested before args[0] is read, so a call without arguments gives null
            // too.
            if (method != "getSystemService" || args.size() != 1 ||
                std::get<std::string>(args[0]) != "vibrator")
                return nullptr;
            // Counts only successful lookups of the vibrator, which lets a test see whether the
            // caller keeps the object.
            ++bridge_.serviceLookups;
            return std::make_shared<Vibrator>(bridge_);
        }
        void Call(std::string_view, const device::AndroidArgs&) override {}

    private:
        RecordingBridge& bridge_;
    };
    class PlayerClass : public device::AndroidClass {
    public:
        explicit PlayerClass(RecordingBridge& b) : bridge_(b) {}
        std::shared_ptr<device::AndroidObject> GetStatic(std::string_view field) override {
            return field == "currentActivity" ? std::make_shared<Activity>(bridge_) : nullptr;
        }

    private:
        RecordingBridge& bridge_;
    };
};

}  // namespace audio_tests
