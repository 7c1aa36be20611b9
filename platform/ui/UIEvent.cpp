/*
 * Runs the calls a scene attaches to a control and checks them at load. CheckPersistentCallKeys
 * looks for the needed keys in the raw JSON; ValidatePersistentCalls runs later, once targets are
 * resolved, and matches methods and arguments with the target's components. Both add the call's
 * index to ctx.field for their errors and put the field back at the end.
 */
#include "platform/ui/UIEvent.h"

namespace ui {

void InvokePersistentCalls(const std::vector<PersistentCall>& calls) {
    // A copy: a called method may change the control that owns the calls.
    std::vector<PersistentCall> pending = calls;
    // Each target is resolved just before its call, since an earlier call may have destroyed it.
    for (const PersistentCall& call : pending)
        if (core::GameObject* target = call.target.Get())
            target->SendMessage(call.method, call.arguments);
}

void CheckPersistentCallKeys(const core::Json& value, core::LoadContext& ctx) {
    if (!value.is_array()) return;  // the array reader reports it
    std::string field = ctx.field;
    for (size_t i = 0; i < value.size(); ++i) {
        // The second call of onClick is reported as "onClick[1]".
        ctx.field = field + "[" + std::to_string(i) + "]";
        const core::Json& call = value[i];
        if (!call.is_object()) continue;  // the record reader reports it
        if (!call.contains("target")) ctx.Error("a call needs a \"target\"");
        if (!call.contains("method")) ctx.Error("a call needs a \"method\"");
    }
    ctx.field = field;
}

void ValidatePersistentCalls(const std::vector<PersistentCall>& calls, core::LoadContext& ctx) {
    std::string field = ctx.field;
    for (size_t i = 0; i < calls.size(); ++i) {
        ctx.field = field + "[" + std::to_string(i) + "]";
        const PersistentCall& call = calls[i];
        core::GameObject* target = call.target.Get();
        // A missing or dangling target has already been reported.
        if (!target || call.method.empty()) continue;
        std::string mismatch;
        bool found = false;
        // One component whose method takes the arguments is enough. If none does, the mismatch of
        // the last one tried is reported.
        for (const auto& component : target->components())
            if (const core::MethodInfo* info = component->classInfo().FindMethod(call.method)) {
                mismatch = info->Mismatch(call.arguments);
                found = true;
                if (mismatch.empty()) break;
            }
        if (!found)
            ctx.Error("no component of '" + core::ObjectPath(target) + "' has a method '" +
                      call.method + "'");
        else if (!mismatch.empty())
            ctx.Error("'" + call.method + "' on '" + core::ObjectPath(target) + "' " + mismatch);
    }
    ctx.field = field;
}

}  // namespace ui
