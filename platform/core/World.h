#pragma once
// The scene graph of the running game: every object, the frame-moment lists,
// deferred destroys, delayed calls and routines. The engine loop drives it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace core {

class World {
public:
    static World& Current();

    GameObject* CreateObject(std::string name, Transform* parent, bool constructing);
    // Ends construction of a freshly built subtree: creation and activation run now.
    void FinishConstruction(GameObject& root);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- moments, in the order the engine loop calls them ----
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunDelayedCalls(float scaledDelta);
    void RunRoutines(float scaledDelta, float unscaledDelta);
    void RunLateUpdate();
    void FlushDestroys();
    void BroadcastFocus(bool focused);

    // Scene unload: every object not marked to persist goes at once.
    void DestroyAllExceptPersistent();
    // Everything, persistent objects included (engine shutdown, tests).
    void Clear();

    // ---- used by objects and components ----
    void SetActive(GameObject& object, bool active);
    void OnParentChanged(GameObject& object);
    void SetComponentEnabled(Component& component, bool enabled);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component,
                         const ClassInfo& info);
    void QueueDestroy(GameObject& object, float delay);
    void QueueDestroy(Component& component, float delay);
    void MarkPersistent(GameObject& object);

    void AddInvoke(Component& target, std::string method, float delay, float interval);
    void CancelInvokes(const Component& target, std::string_view method, bool allMethods);
    bool HasInvoke(const Component& target, std::string_view method) const;
    RoutineId AddRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);

    size_t dispatchedCount(MomentFlag moment) const;

private:
    // A delay is counted from the frame it was asked in, whose own frame time
    // had already passed: it counts down from the next frame on.
    struct InvokeEntry {
        Ref<Component> target;
        std::string method;
        float remaining;
        float interval;  // < 0: once
        int askedInFrame;
        bool cancelled = false;
    };
    struct RoutineEntry {
        RoutineId id;
        Ref<Component> owner;
        Routine routine;
        RoutineChain chain;
        bool stopped = false;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        bool isObject;
        float remaining;
        int askedInFrame;
    };
    enum ListIndex { kUpdateList = 0, kLateList = 1, kFixedList = 2 };

    void UpdateActiveInHierarchy(GameObject& object, bool parentActive);
    void ActivateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void Compact(int list);
    template <class F>
    void Dispatch(int list, F&& call);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void EraseObject(GameObject& object);
    void CleanupRoutines();
    void ResumeRoutine(RoutineEntry& entry);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> lists_[3];
    bool listHoles_[3] = {false, false, false};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<InvokeEntry> invokes_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
    bool routinesDirty_ = false;
    int routineDepth_ = 0;
};

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (auto& o : World::Current().objects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (auto& o : World::Current().objects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) found.push_back(t);
    }
    return found;
}

}  // namespace core
