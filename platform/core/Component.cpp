/*
 * Links a component to the engine around it. Activation, delayed calls and routines are passed to
 * the current World together with the component; a named call made at once goes through the class
 * information instead. gameObject_ and classInfo_ start null and are dereferenced here without a
 * check, so a component must be attached to an object before these methods are used.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace core {

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
    World::Current().SetComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::Invoke(std::string_view method, float delay) {
    // The name is copied because the call outlives the caller's view; -1 takes the place of a
    // repeat interval.
    World::Current().AddInvoke(*this, std::string(method), delay, -1);
}
void Component::InvokeRepeating(std::string_view method, float delay, float interval) {
    World::Current().AddInvoke(*this, std::string(method), delay, interval);
}
void Component::CancelInvoke() {
    World::Current().CancelInvokes(*this, {}, true);
}
void Component::CancelInvoke(std::string_view method) {
    World::Current().CancelInvokes(*this, method, false);
}
bool Component::IsInvoking(std::string_view method) const {
    return World::Current().HasInvoke(*this, method);
}

bool Component::CallMethod(std::string_view method, const Json& arguments) {
    const MethodInfo* info = classInfo_->FindMethod(method);
    if (!info) {
        LogError(classInfo_->name, " on ", gameObject_->name, " has no method ", method,
                 " to call");
        return false;
    }
    // An empty text means the arguments fit. This is checked before the call, so a mismatch is
    // logged and the method does not run.
    if (std::string wrong = info->Mismatch(arguments); !wrong.empty()) {
        LogError(classInfo_->name, " on ", gameObject_->name, ": ", method, " ", wrong);
        return false;
    }
    info->call(this, arguments);
    return true;
}

RoutineId Component::StartCoroutine(Routine routine) {
    return World::Current().AddRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) {
    World::Current().StopRoutine(id);
}
void Component::StopAllCoroutines() {
    World::Current().StopRoutines(*this);
}

}  // namespace core
