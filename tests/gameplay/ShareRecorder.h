/*
 * Turns calls on the Android bridge into lines of text kept in one vector. FindClass hands out a
 * wrapper for each of two known class names, and the objects got from a wrapper write to the same
 * recorder, so the lines keep the order of calls across all of them. Arguments become text in
 * Record, which prints a recorded object by its name. Wrappers and objects refer to the recorder
 * without owning it, so it must outlive them.
 */
#pragma once
// Android stands in as a log of the bridge calls the game makes, one line per
// call with the objects named, so a test can read the share step by step.
// Static string fields answer with their own names ("Intent.ACTION_SEND").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/AndroidBridge.h"

namespace gameplay_tests {

class ShareRecorder : public device::AndroidBridge {
public:
    std::vector<std::string> calls;

    // A lookup of a known class leaves no line; an unknown one is logged and answered with null.
    std::shared_ptr<device::AndroidClass> FindClass(std::string_view className) override {
        if (className == "android.content.Intent") return std::make_shared<Class>(*this, "Intent");
        if (className == kPlayerClass) return std::make_shared<Class>(*this, "Player");
        calls.push_back("unknown class " + std::string(className));
        return nullptr;
    }

    // How many activities were started.
    int Started() const {
        int started = 0;
        // The comparison is a bool, added as 0 or 1. It matches a prefix, so a longer method name
        // beginning the same way counts too.
        for (const auto& call : calls) started += call.starts_with("activity.startActivity");
        return started;
    }

private:
    class Object : public device::AndroidObject {
    public:
        Object(ShareRecorder& r, std::string name) : recorder(r), name(std::move(name)) {}
        std::shared_ptr<AndroidObject> CallObject(std::string_view method,
                                                  const device::AndroidArgs& args) override {
            // The call is logged like any other, but the null answer means no further call can be
            // chained on its result.
            recorder.Record(name + "." + std::string(method), args);
            return nullptr;
        }
        void Call(std::string_view method, const device::AndroidArgs& args) override {
            recorder.Record(name + "." + std::string(method), args);
        }
        ShareRecorder& recorder;
        std::string name;
    };

    class Class : public device::AndroidClass {
    public:
        Class(ShareRecorder& r, std::string name) : recorder(r), name(std::move(name)) {}
        std::shared_ptr<device::AndroidObject> GetStatic(std::string_view field) override {
            recorder.calls.push_back(name + "." + std::string(field));
            // This is the one static field that yields an object; the others are logged just the
            // same and give null.
            return field == "currentActivity" ? std::make_shared<Object>(recorder, "activity")
                                              : nullptr;
        }
        // Reading a string field is not logged by itself; its name appears in the log where the
        // string is passed as an argument.
        std::optional<std::string> GetStaticString(std::string_view field) override {
            return name + "." + std::string(field);
        }
        std::shared_ptr<device::AndroidObject> New(const device::AndroidArgs& args) override {
            recorder.Record("new " + name, args);
            // The name is fixed whichever class is constructed, as is "chooser" for the result of
            // a static call.
            return std::make_shared<Object>(recorder, "intent");
        }
        std::shared_ptr<device::AndroidObject> CallStatic(
            std::string_view method, const device::AndroidArgs& args) override {
            recorder.Record(name + "." + std::string(method), args);
            return std::make_shared<Object>(recorder, "chooser");
        }
        ShareRecorder& recorder;
        std::string name;
    };

    // Passing an object named "chooser" to "activity.startActivity" logs
    // "activity.startActivity(chooser)". An argument that is neither a string nor an object leaves
    // its place empty between the commas.
    void Record(std::string call, const device::AndroidArgs& args) {
        call += "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i > 0) call += ", ";
            if (auto* text = std::get_if<std::string>(&args[i])) call += *text;
            if (auto* object = std::get_if<std::shared_ptr<device::AndroidObject>>(&args[i])) {
                // A null pointer, or an object of another bridge, fails the cast and prints as
                // "?".
                auto* named = dynamic_cast<Object*>(object->get());
                call += named ? named->name : "?";
            }
        }
        calls.push_back(call + ")");
    }
};

}  // namespace gameplay_tests
