#pragma once
// A component that is listed while it is enabled and active, so the renderer
// walks only what it draws instead of searching the scene every frame.
#include <algorithm>
#include <vector>

#include "platform/core/Component.h"

namespace render {

template <class T>
class Registered : public core::Component {
public:
    void OnEnable() override { List().push_back(static_cast<T*>(this)); }
    void OnDisable() override { std::erase(List(), static_cast<T*>(this)); }
    // In the order they were enabled.
    static const std::vector<T*>& All() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace render
