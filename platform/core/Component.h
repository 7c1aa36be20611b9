#pragma once
// A behaviour component: the engine calls its moments (creation, activation,
// first frame, frame, late frame, physics step, ...) and it reaches its scene
// object, delayed calls by method name, and resumable routines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace core {

class GameObject;
class Transform;
class World;
struct Collision;         // defined by the physics layer
class Collider;           // defined by the physics layer
struct PointerEventData;  // defined in Input.h

using RoutineId = uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // ---- moments; a class is dispatched only for the frame moments it overrides ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnRectTransformDimensionsChange() {}

    // ---- delayed calls of a registered method, on scaled time ----
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    // Calls a registered method now with `arguments` (a JSON array; null for none); false (and an
    // error) when the class has no such method or it takes other arguments.
    bool CallMethod(std::string_view method, const Json& arguments = Json());

    // ---- routines, resumed once per frame; stopped with the component or its object ----
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const ClassInfo& classInfo() const { return *classInfo_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    friend class AssetBuilder;
    GameObject* gameObject_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool dispatched_ = false;  // in the frame lists now
    int32_t slots_[3] = {-1, -1, -1};
};

// ---- class information for a type, built once ----

template <class T>
ClassInfo& MutableClassOf() {
    static ClassInfo* info = [] {
        auto* built = new ClassInfo();  // lives for the whole run, like the type itself
        built->name = DemangledName(typeid(T));
        if constexpr (std::is_base_of_v<Component, T>) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                built->createComponent = [] { return std::unique_ptr<Component>(new T()); };
            }
            if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
                built->moments |= kMomentUpdate;
            if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
                built->moments |= kMomentLateUpdate;
            if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
                built->moments |= kMomentFixedUpdate;
            using PointerMoment = void (Component::*)(const PointerEventData&);
            if (!std::is_same_v<decltype(&T::OnPointerDown), PointerMoment> ||
                !std::is_same_v<decltype(&T::OnPointerUp), PointerMoment> ||
                !std::is_same_v<decltype(&T::OnPointerExit), PointerMoment>)
                built->moments |= kMomentPointer;
        } else if constexpr (std::is_default_constructible_v<T>) {
            built->createData = [] {
                return std::static_pointer_cast<void>(std::make_shared<T>());
            };
        }
        if constexpr (requires(ClassBuilder<T> & b) { T::Reflect(b); }) {
            ClassBuilder<T> builder(*built);
            T::Reflect(builder);
        }
        return built;
    }();
    return *info;
}

template <class T>
bool RegisterClass(const char* name) {
    ClassInfo& info = MutableClassOf<T>();
    info.name = name;
    ClassRegistry::Add(&info);
    return true;
}

}  // namespace core
