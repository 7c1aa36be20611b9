/*
 * Owns the game objects and drives their components through waking, enabling, starting, per-frame
 * calls and destruction. Changes of activity, parent or construction state meet in
 * UpdateActiveInHierarchy, which enables or disables components and so puts them into or takes
 * them out of the dispatch lists. Callbacks may change the world while it is being walked, so
 * removals are mostly marked first and carried out later: list holes by Compact, destroys by
 * FlushDestroys, routines by CleanupRoutines. References that must outlive a callback are held as
 * Ref and checked before use.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace core {

World& World::Current() {
    static World world;
    return world;
}

// The world keeps ownership and the caller gets a plain pointer. With constructing set, the object
// stays inactive and its components asleep until FinishConstruction.
GameObject* World::CreateObject(std::string name, Transform* parent, bool constructing) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->worldIndex_ = objects_.size();
    raw->constructing_ = constructing;
    objects_.push_back(std::move(object));
    auto transform = std::make_unique<Transform>();
    raw->transform_ = transform.get();
    transform->gameObject_ = raw;
    transform->classInfo_ = &ClassOf<Transform>();
    // Marked as already awake and started, so the transform gets no Awake or Start call.
    transform->awoken_ = transform->started_ = true;
    raw->components_.push_back(std::move(transform));
    if (parent) {
        // Linked directly rather than through SetParent: the new local pose is kept as it is and
        // no change is reported.
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->layer_ = parent->gameObject().layer_;
    }
    if (!constructing)
        UpdateActiveInHierarchy(*raw, parent ? parent->gameObject().activeInHierarchy() : true);
    return raw;
}

// Clears the flag in the whole subtree before activating anything, since UpdateActiveInHierarchy
// turns back at an object still under construction. The first Awake therefore already finds the
// subtree complete.
void World::FinishConstruction(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->constructing_ = false;
        for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    }
    Transform* parent = root.transform().parent();
    UpdateActiveInHierarchy(root, parent ? parent->gameObject().activeInHierarchy() : true);
}

void World::UpdateActiveInHierarchy(GameObject& object, bool parentActive) {
    if (object.constructing_) return;
    bool active = parentActive && object.activeSelf_ && !object.destroying_;
    if (active != object.activeInHierarchy_) {
        object.activeInHierarchy_ = active;
        // Components may add components or change activity while we walk them.
        for (size_t i = 0; i < object.components_.size(); ++i) {
            // A callback may have switched the object back, and the nested call has then walked
            // the components itself.
            if (object.activeInHierarchy_ != active)
                return;  // changed under us; that call finished the job
            Component& c = *object.components_[i];
            if (active) {
                ActivateComponent(c);
            } else if (c.dispatched_ || c.pendingStart_) {
                DisableComponent(c);
            }
        }
        if (!active) {
            // Deactivation ends routines for good; activating the object again does not resume
            // them.
            for (auto& c : object.components_) StopRoutines(*c);
        }
    }
    if (object.activeInHierarchy_ != active) return;
    // Copy: activation code may reparent or destroy children.
    std::vector<Transform*> children = object.transform().children();
    // Children are visited even if this object's state did not change. One that was reparented
    // meanwhile is skipped, as OnParentChanged has already dealt with it.
    for (Transform* child : children) {
        if (child->parent_ == &object.transform())
            UpdateActiveInHierarchy(child->gameObject(), object.activeInHierarchy_);
    }
}

void World::ActivateComponent(Component& c) {
    if (!c.awoken_) {
        // Set before the call, so that a nested activation from inside Awake cannot run Awake
        // twice. Awake also runs for a disabled component on an active object.
        c.awoken_ = true;
        c.Awake();
    }
    // All conditions are read after Awake, which may have disabled the component, deactivated the
    // object or already led to enabling.
    if (c.enabled_ && c.gameObject_->activeInHierarchy_ && !c.dispatched_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (&c == c.gameObject_->transform_) return;
    AddToLists(c);
    c.dispatched_ = true;
    // The flag prevents a second queue entry when a component is disabled and enabled again before
    // its first Start.
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStarts_.push_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    // OnDisable thus runs only for a component that was enabled. A pending start stays queued;
    // RunPendingStarts drops it if the component is still disabled then, and the next enabling
    // queues it anew.
    if (!c.dispatched_) return;
    RemoveFromLists(c);
    c.dispatched_ = false;
    c.OnDisable();
}

void World::AddToLists(Component& c) {
    // The order must match kUpdateList, kLateList and kFixedList, because the position here is the
    // list index.
    static constexpr MomentFlag flags[3] = {kMomentUpdate, kMomentLateUpdate, kMomentFixedUpdate};
    for (int list = 0; list < 3; ++list) {
        if (!(c.classInfo_->moments & flags[list])) continue;
        c.slots_[list] = static_cast<int32_t>(lists_[list].size());
        lists_[list].push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    for (int list = 0; list < 3; ++list) {
        if (c.slots_[list] < 0) continue;
        // Leaves a hole instead of erasing, so a running Dispatch keeps its place and the other
        // components' slots stay right.
        lists_[list][c.slots_[list]] = nullptr;
        c.slots_[list] = -1;
        listHoles_[list] = true;
    }
}

// Closes the holes while keeping the order, and rewrites each slot: in [A, null, B], B moves from
// slot 2 to slot 1 and the list shrinks to 2.
void World::Compact(int list) {
    if (!listHoles_[list]) return;
    auto& l = lists_[list];
    size_t out = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (!l[i]) continue;
        l[i]->slots_[list] = static_cast<int32_t>(out);
        l[out++] = l[i];
    }
    l.resize(out);
    listHoles_[list] = false;
}

template <class F>
void World::Dispatch(int list, F&& call) {
    auto& l = lists_[list];
    // Components enabled during the pass are appended and wait for the next frame.
    size_t count = l.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = l[i];
        // Null is a component disabled earlier, perhaps in this very pass. One whose Start has not
        // run yet gets no frame calls.
        if (c && c->started_) call(*c);
    }
    Compact(list);
}

// Counts entries rather than taking the size, since holes remain until the next pass. Components
// still waiting for Start are included.
size_t World::dispatchedCount(MomentFlag moment) const {
    int list = moment == kMomentUpdate       ? kUpdateList
               : moment == kMomentLateUpdate ? kLateList
                                             : kFixedList;
    return static_cast<size_t>(
        std::count_if(lists_[list].begin(), lists_[list].end(), [](auto* c) { return c; }));
}

void World::RunPendingStarts() {
    // Starts asked for during this pass run in it too: a template made in a first frame starts at
    // once.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        // The component may have been destroyed since it was queued, hence the Ref.
        Component* c = pendingStarts_[i].Get();
        if (!c || !c->pendingStart_) continue;
        c->pendingStart_ = false;
        if (c->started_ || !c->dispatched_) continue;
        // Set before Start, so disabling and enabling from inside it does not queue another one.
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void World::RunFixedUpdate() {
    Dispatch(kFixedList, [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate() {
    Dispatch(kUpdateList, [](Component& c) { c.Update(); });
}
void World::RunLateUpdate() {
    Dispatch(kLateList, [](Component& c) { c.LateUpdate(); });
}

void World::BroadcastFocus(bool focused) {
    // Targets are gathered first because a handler may create or destroy objects, which would
    // upset the walk over objects_.
    std::vector<Ref<Component>> targets;
    for (auto& o : objects_) {
        if (!o->activeInHierarchy_) continue;
        for (auto& c : o->components_)
            if (c->dispatched_) targets.emplace_back(c.get());
    }
    for (auto& t : targets)
        if (Component* c = t.Get()) c->OnApplicationFocus(focused);
}

// ---- activity and hierarchy ----

void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    Transform* parent = object.transform().parent();
    // Under an inactive parent only activeSelf_ changes in effect; it counts once the parent
    // becomes active.
    UpdateActiveInHierarchy(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::OnParentChanged(GameObject& object) {
    Transform* parent = object.transform().parent();
    UpdateActiveInHierarchy(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // The flag alone is enough here: ActivateComponent reads it when the object becomes active.
    if (!c.gameObject_->activeInHierarchy_ || c.gameObject_->constructing_) return;
    if (enabled) {
        ActivateComponent(c);
    } else {
        DisableComponent(c);
    }
}

void World::AttachComponent(GameObject& object, std::unique_ptr<Component> component,
                            const ClassInfo& info) {
    Component& c = *component;
    c.gameObject_ = &object;
    c.classInfo_ = &info;
    // Added before activation, so Awake already finds the component on its object.
    object.components_.push_back(std::move(component));
    if (!object.constructing_ && object.activeInHierarchy_) ActivateComponent(c);
}

void World::MarkPersistent(GameObject& object) {
    // The mark goes on the root because DestroyAllExceptPersistent looks only at roots, and a root
    // takes its subtree with it.
    GameObject* root = &object.transform().root()->gameObject();
    root->persistent_ = true;
}

// ---- destruction ----

void World::QueueDestroy(GameObject& object, float delay) {
    if (object.destroying_) return;
    if (delay > 0) {
        // A delayed request leaves destroying_ unset, so the object can still be destroyed sooner;
        // the Ref then comes up empty.
        delayedDestroys_.push_back({Ref<Object>(&object), true, delay, Time::frameCount});
        return;
    }
    // Blocks a second request and makes later activity updates treat the object as inactive. It is
    // not deactivated here: OnDisable waits for the flush.
    object.destroying_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::QueueDestroy(Component& component, float delay) {
    if (&component == component.gameObject_->transform_) {
        LogError("a transform cannot be destroyed on its own; destroy its object (",
                 component.gameObject_->name, ")");
        return;
    }
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(&component), false, delay, Time::frameCount});
        return;
    }
    destroyQueue_.emplace_back(&component);
}

void World::FlushDestroys() {
    // Destruction code may destroy more; keep going until the queue is empty.
    for (int round = 0; !destroyQueue_.empty() && round < 64; ++round) {
        // The batch is moved out, so destroys requested by callbacks go into a fresh queue instead
        // of the one being walked.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue) {
            Object* target = ref.Get();
            // Already gone, for example with its parent or through an earlier entry for the same
            // component.
            if (!target) continue;
            if (auto* o = dynamic_cast<GameObject*>(target)) {
                DestroyObjectNow(*o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(*c);
            }
        }
    }
    CleanupRoutines();
}

void World::DestroyObjectNow(GameObject& object) {
    Ref<GameObject> self(&object);
    // Children first, so every OnDestroy still sees a whole parent.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        if (child->parent_ == &object.transform()) DestroyObjectNow(child->gameObject());
    }
    // The children's callbacks may have led to this object being erased.
    if (!self) return;
    object.destroying_ = true;
    // Two passes, so that every enabled component has had OnDisable before the first OnDestroy
    // runs. Indexing tolerates components added by these callbacks.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.dispatched_) DisableComponent(c);
    }
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        StopRoutines(c);
        CancelInvokes(c, {}, true);
        // OnDestroy pairs with Awake: a component that never woke gets neither.
        if (c.awoken_ && &c != object.transform_) c.OnDestroy();
    }
    EraseObject(object);
}

void World::EraseObject(GameObject& object) {
    Transform& t = object.transform();
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t.parent_ = nullptr;
    }
    for (Transform* child : t.children_)
        child->parent_ = nullptr;  // already destroyed children are gone
    size_t index = object.worldIndex_;
    // Fills the gap with the last object instead of shifting the rest: erasing index 1 of 4 moves
    // the object at 3 to 1. Its worldIndex_ must follow, and the order of objects_ is not kept.
    std::swap(objects_[index], objects_.back());
    objects_[index]->worldIndex_ = index;
    objects_.pop_back();  // deletes the object and its components
}

void World::DestroyComponentNow(Component& c) {
    GameObject& object = *c.gameObject_;
    if (c.dispatched_) DisableComponent(c);
    StopRoutines(c);
    CancelInvokes(c, {}, true);
    if (c.awoken_) c.OnDestroy();
    auto& comps = object.components_;
    // Looked up after the callbacks, which may have changed the vector. Erasing deletes the
    // component, so `c` must not be used afterwards.
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);
}

void World::DestroyAllExceptPersistent() {
    // Collected first, because each destruction reorders and shrinks objects_.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->persistent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (GameObject* o = r.Get()) DestroyObjectNow(*o);
    FlushDestroys();
    // Delayed destroys aimed at surviving objects are kept.
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](auto& d) { return !d.target; }),
                           delayedDestroys_.end());
}

void World::Clear() {
    // Without the marks the call below spares nothing.
    for (auto& o : objects_) o->persistent_ = false;
    DestroyAllExceptPersistent();
    pendingStarts_.clear();
    delayedDestroys_.clear();
    invokes_.clear();
    CleanupRoutines();
}

// ---- delayed calls ----

void World::AddInvoke(Component& target, std::string method, float delay, float interval) {
    invokes_.push_back(
        {Ref<Component>(&target), std::move(method), delay, interval, Time::frameCount});
}

void World::CancelInvokes(const Component& target, std::string_view method, bool allMethods) {
    // Only marks the entry, because RunDelayedCalls may be in the middle of its loop; it removes
    // marked entries at its end.
    for (auto& e : invokes_)
        if (e.target.Get() == &target && (allMethods || e.method == method)) e.cancelled = true;
}

bool World::HasInvoke(const Component& target, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& e) {
        return !e.cancelled && e.target.Get() == &target && (method.empty() || e.method == method);
    });
}

void World::RunDelayedCalls(float scaledDelta) {
    // Calls added during the loop lie past this count and wait for the next run.
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        InvokeEntry& e = invokes_[i];
        if (e.cancelled) continue;
        // The frame that asked does not count towards the delay.
        if (e.askedInFrame != Time::frameCount) e.remaining -= scaledDelta;
        if (e.remaining > 1e-5f) continue;
        Component* target = e.target.Get();
        if (!target) {
            e.cancelled = true;
            continue;
        }
        std::string method = e.method;
        if (e.interval >= 0) {
            // Adding to the remainder carries the overshoot along: with interval 0.5, a call due
            // at -0.02 is next due in 0.48. A negative interval means a single call.
            e.remaining += std::max(e.interval, 1e-4f);
        } else {
            e.cancelled = true;
        }
        target->CallMethod(method);  // may add invokes: `e` is not used after this
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e.cancelled; }),
        invokes_.end());

    for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
        DelayedDestroy& d = delayedDestroys_[i];
        if (d.askedInFrame != Time::frameCount) d.remaining -= scaledDelta;
        if (d.remaining > 1e-5f) continue;
        if (Object* target = d.target.Get()) {
            if (d.isObject) {
                // This only queues; the deletion happens in FlushDestroys. With delay 0 nothing is
                // added to delayedDestroys_, so `d` stays valid.
                QueueDestroy(*static_cast<GameObject*>(target), 0);
            } else {
                QueueDestroy(*static_cast<Component*>(target), 0);
            }
        }
        d.target.Reset();
    }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](auto& d) { return !d.target; }),
                           delayedDestroys_.end());
}

// ---- routines ----

RoutineId World::AddRoutine(Component& owner, Routine routine) {
    // Returns 0 when no routine was started.
    if (!routine.Handle()) return 0;
    if (!owner.gameObject_->activeInHierarchy_) {
        LogWarning("a routine cannot start on the inactive object ", owner.gameObject_->name);
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    // The coroutine keeps this address, so the entry lives on the heap, where growth of routines_
    // does not move it.
    entry->routine.Handle().promise().chain = &entry->chain;
    entry->chain.current = entry->routine.Handle();
    entry->chain.wait.kind = RoutineWait::Kind::Frame;
    RoutineEntry& added = *entry;
    RoutineId id = entry->id;
    routines_.push_back(std::move(entry));
    // A routine runs up to its first wait at once.
    ResumeRoutine(added);
    return id;
}

void World::ResumeRoutine(RoutineEntry& entry) {
    // While the depth is above zero CleanupRoutines does nothing, so a running routine may stop
    // itself or others without its frame being freed. A count is needed because one routine can
    // start another.
    ++routineDepth_;
    // Cleared first, so the wait seen afterwards is the one set by this step.
    entry.chain.wait = {};
    entry.chain.current.resume();
    --routineDepth_;
    if (entry.chain.done) {
        entry.stopped = true;
        routinesDirty_ = true;
    }
}

void World::StopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id) {
            e->stopped = true;
            routinesDirty_ = true;
        }
}

void World::StopRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e->owner.Get() == &owner) {
            e->stopped = true;
            routinesDirty_ = true;
        }
}

void World::RunRoutines(float scaledDelta, float unscaledDelta) {
    // Routines started during this pass have already run to their first wait and are left for the
    // next one.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped) continue;
        if (!e.owner) {
            e.stopped = true;
            routinesDirty_ = true;
            continue;
        }
        // A wait marked with frame 10 is passed over in frame 10 and looked at from frame 11, so
        // it does not use up the delta of its own frame.
        if (e.chain.waitFrame >= Time::frameCount) continue;
        RoutineWait& w = e.chain.wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::Frame:
                ready = true;
                break;
            case RoutineWait::Kind::Scaled:
                // With a scaled delta of 0 this wait stands still, while the unscaled one goes on.
                w.remaining -= scaledDelta;
                ready = w.remaining <= 1e-5f;
                break;
            case RoutineWait::Kind::Unscaled:
                w.remaining -= unscaledDelta;
                ready = w.remaining <= 1e-5f;
                break;
            case RoutineWait::Kind::Until:
                ready = !w.until || w.until();
                break;
        }
        if (ready) ResumeRoutine(*routines_[i]);
    }
    CleanupRoutines();
}

void World::CleanupRoutines() {
    if (!routinesDirty_ || routineDepth_ > 0) return;
    // Reset before any frame is destroyed, so that a stop marked by a destructor sets it again for
    // the next cleanup.
    routinesDirty_ = false;
    // Frames are destroyed only here, never while one of them runs.
    auto removed = std::stable_partition(routines_.begin(), routines_.end(),
                                         [](auto& e) { return !e->stopped; });
    // The dead entries leave routines_ before they are destroyed, so a destructor that stops
    // routines walks a consistent list.
    std::vector<std::unique_ptr<RoutineEntry>> dead;
    for (auto it = removed; it != routines_.end(); ++it) dead.push_back(std::move(*it));
    routines_.erase(removed, routines_.end());
    dead.clear();  // a frame's destructors may stop other routines; that only marks them
}

}  // namespace core
