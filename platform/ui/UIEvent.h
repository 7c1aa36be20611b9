#pragma once
// What a control does when it is used: calls written in the scene file
//   "onClick": [{"target": "Canvas/Home/PlayButton", "method": "Play"}]
//   "onClick": [{"target": "Canvas", "method": "Show", "arguments": ["Saved!"]}]
// and listeners added by code. A scene call reaches every component of the
// target object that registered a method of that name, as SendMessage does;
// the code listeners follow, with the control's value.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace ui {

struct PersistentCall {
    core::Ref<core::GameObject> target;
    std::string method;
    core::Json arguments;  // a list of the method's parameters, or nothing

    static void Reflect(core::ClassBuilder<PersistentCall>& c) {
        c.Field("target", &PersistentCall::target)
            .Field("method", &PersistentCall::method)
            .Field("arguments", &PersistentCall::arguments);
    }
};

// Runs the scene calls; a destroyed target is skipped.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls);

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Listeners added or removed while raising take effect at the next raise.
    void Invoke(Args... args) {
        InvokePersistentCalls(persistentCalls);
        auto listeners = listeners_;
        for (auto& listener : listeners) listener(args...);
    }
    size_t listenerCount() const { return listeners_.size(); }

    std::vector<PersistentCall> persistentCalls;

private:
    std::vector<Listener> listeners_;
};

using UIEvent = Event<>;
using ValueEvent = Event<float>;
using StringEvent = Event<const std::string&>;

// Load checks: every call names a target and a method, and once every object
// of the file exists, the target has a component with a method of that name
// that takes the call's arguments.
void CheckPersistentCallKeys(const core::Json& value, core::LoadContext& ctx);
void ValidatePersistentCalls(const std::vector<PersistentCall>& calls, core::LoadContext& ctx);

}  // namespace ui

namespace core {

template <class... Args>
struct FieldCodec<ui::Event<Args...>> {
    static void Read(ui::Event<Args...>& out, const Json& value, LoadContext& ctx) {
        ui::CheckPersistentCallKeys(value, ctx);
        FieldCodec<std::vector<ui::PersistentCall>>::Read(out.persistentCalls, value, ctx);
        std::vector<ui::PersistentCall>* calls = &out.persistentCalls;
        std::string object = ctx.objectPath, field = ctx.field;
        // Runs after the target references have been resolved, which were deferred first.
        ctx.Defer([calls, object, field](LoadContext& c) {
            c.objectPath = object;
            c.field = field;
            ui::ValidatePersistentCalls(*calls, c);
        });
    }
    static Json Write(const ui::Event<Args...>& event) {
        return FieldCodec<std::vector<ui::PersistentCall>>::Write(event.persistentCalls);
    }
};

}  // namespace core
