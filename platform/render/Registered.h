#pragma once
// A component that is listed while it is enabled and active, so the renderer
// walks only what it draws instead of searching the scene every frame. Being
// listed or not, and being destroyed, are noted as look changes (so is every
// field a subclass sets through NoteLookChange), for the systems that follow
// only what changed.
#include <algorithm>
#include <vector>

#include "platform/core/ChangeList.h"
#include "platform/core/Component.h"

namespace render {

template <class T>
class Registered : public core::Component {
public:
    void OnEnable() override {
        List().push_back(static_cast<T*>(this));
        listed_ = true;
        NoteLookChange();
    }
    void OnDisable() override {
        std::erase(List(), static_cast<T*>(this));
        listed_ = false;
        NoteLookChange();
    }
    void OnDestroy() override { NoteLookChange(); }
    // In the order they were enabled.
    static const std::vector<T*>& All() { return List(); }
    bool listed() const { return listed_; }

protected:
    void NoteLookChange() const { core::LookChanges().Note(*this); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    bool listed_ = false;
};

}  // namespace render
