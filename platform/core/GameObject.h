#pragma once
// A scene object: name, tag, layer, active flag, one transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace core {

class GameObject : public Object {
public:
    // Creates an active object at the scene root (or under `parent`), in the current world.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer() const { return layer_; }
    // Noted as a look change: what is drawn records its layer.
    void SetLayer(int layer);

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // True once Destroy has been asked; the object goes at the end of the frame.
    bool destroying() const { return destroying_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T()), ClassOf<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> component, const ClassInfo& info);
    Component* AddComponent(const ClassInfo& info);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            for (auto* t : o.GetComponents<T>()) found.push_back(t);
            return true;
        });
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method of that name on every component that registered it.
    void SendMessage(std::string_view method, const Json& arguments = Json());

    // ---- queries over the current world ----
    static GameObject* Find(std::string_view name);  // active objects only
    // By its path from its scene root ("Canvas/Home/PlayButton"), shown or
    // hidden; null when there is none (or it is being destroyed).
    static GameObject* FindByPath(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend class AssetBuilder;
    explicit GameObject(std::string objectName);
    // Visits depth first; stops when the visitor returns false.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (Transform* child : transform_->children())
            if (!child->gameObject().VisitSubtree(includeInactive, visit)) return false;
        return true;
    }

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the world activates the object
    bool destroying_ = false;
    bool persistent_ = false;
    bool constructing_ = false;  // no moments fire while a template is being built
    size_t worldIndex_ = 0;
    int layer_ = 0;
};

// Destroys at the end of the frame (or after `delay` seconds of scaled time).
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Marks a root object (and so its subtree) to survive scene loads.
void DontDestroyOnLoad(GameObject* object);

// Shows or hides an object that may be absent (a designer field left empty, or destroyed).
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The creation step of a component one instance of which outlives scene loads:
// the first becomes `me` and survives them; a later one (the copy in a
// reloaded scene) destroys its object. True for the instance just kept.
template <class T>
bool KeepFirstInstance(Ref<T>& me, T& self) {
    if (!me) {
        me = &self;
        DontDestroyOnLoad(&self.gameObject());
        return true;
    }
    if (me.Get() != &self) Destroy(&self.gameObject());
    return false;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace core

namespace core {

// References to objects and components of the same file are written as the
// object's path ("Canvas/Home/Play") or id ("#play"); a component reference
// takes the first component of that type on the object.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const Json& value, LoadContext& ctx) {
        out.Reset();
        if (value.is_null()) return;
        if (!value.is_string()) {
            ctx.Error("expected a reference: an object path or \"#id\"");
            return;
        }
        std::string path = value.get<std::string>();
        std::string object = ctx.objectPath, field = ctx.field;
        Ref<T>* target = &out;
        ctx.Defer([target, path, object, field](LoadContext& c) {
            c.objectPath = object;
            c.field = field;
            GameObject* found = c.resolveObject ? c.resolveObject(path) : nullptr;
            if (!found) {
                c.Error("dangling reference to '" + path + "'");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = found;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = &found->transform();
            } else {
                T* component = found->GetComponent<T>();
                if (!component) {
                    c.Error("'" + path + "' has no " + ClassOf<T>().name);
                    return;
                }
                *target = component;
            }
        });
    }
    static Json Write(const Ref<T>& ref) {
        T* t = ref.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ObjectPath(t);
        } else {
            return ObjectPath(&t->gameObject());
        }
    }
};

}  // namespace core
