/*
 * Creates, finds, messages and destroys scene objects, with the current World holding the object
 * list and doing the changes. Searches scan that list from the front, and those for a single
 * object return the first match or null. Searches by name or tag see active objects only, while a
 * path also finds inactive ones but passes over those being destroyed. Destroy queues its target,
 * and a null target is ignored.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ChangeList.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace core {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}
GameObject::~GameObject() {
    // Components go before the transform they point at.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent, false);
}

void GameObject::SetLayer(int layer) {
    layer_ = layer;
    LookChanges().Note(*this);
}

void GameObject::SetActive(bool active) {
    World::Current().SetActive(*this, active);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ClassInfo& info) {
    // Taken before the move, which leaves the unique pointer empty.
    Component* raw = component.get();
    World::Current().AttachComponent(*this, std::move(component), info);
    return raw;
}

Component* GameObject::AddComponent(const ClassInfo& info) {
    // MutableClassOf sets no maker for an abstract class or one without a default constructor, so
    // callers must expect null for these.
    if (!info.createComponent) {
        LogError("the class ", info.name, " cannot be added as a component");
        return nullptr;
    }
    return AddComponent(info.createComponent(), info);
}

void GameObject::SendMessage(std::string_view method, const Json& arguments) {
    // Targets are gathered first because a called method may add or remove components and so upset
    // a loop over the list. Each reference is checked again just before its call. Components
    // without the method are passed over without an error.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_)
        if (c->classInfo().FindMethod(method)) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.Get()) c->CallMethod(method, arguments);
}

GameObject* GameObject::Find(std::string_view objectName) {
    for (auto& o : World::Current().objects())
        if (o->activeInHierarchy_ && o->name == objectName) return o.get();
    return nullptr;
}

GameObject* GameObject::FindByPath(std::string_view path) {
    const size_t slash = path.find('/');
    // For "A/B/C" the root name is A and "B/C" is looked up below it; without a slash the whole
    // path is the root name.
    const std::string_view rootName = path.substr(0, slash);
    // Roots may share a name: each is tried in turn.
    for (auto& o : World::Current().objects()) {
        if (o->transform().parent() || o->name != rootName || o->destroying_) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform().Find(path.substr(slash + 1));
            t && !t->gameObject().destroying_)
            return &t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (auto& o : World::Current().objects())
        if (o->activeInHierarchy_ && o->tag == t) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> found;
    for (auto& o : World::Current().objects())
        if (o->activeInHierarchy_ && o->tag == t) found.push_back(o.get());
    return found;
}

void Destroy(GameObject* object, float delay) {
    if (object) World::Current().QueueDestroy(*object, delay);
}
void Destroy(Component* component, float delay) {
    if (component) World::Current().QueueDestroy(*component, delay);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Current().MarkPersistent(*object);
}

}  // namespace core
