/*
 * Answers pointer queries by testing the graphics in UISystem's draw order, and passes press and
 * focus queries on to the current UISystem.
 */
#include "platform/ui/EventSystem.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace ui {
namespace {
bool HandlesPointer(const core::GameObject& object) {
    // A disabled handler does not count, so HandlerAt goes on to the object's ancestors.
    for (const auto& c : object.components())
        if ((c->classInfo().moments & core::kMomentPointer) && c->isActiveAndEnabled()) return true;
    return false;
}
}  // namespace

bool EventSystem::IsPointerOverGameObject() {
    return RaycastTop(core::Input::mousePosition()) != nullptr;
}

core::GameObject* EventSystem::RaycastTop(const core::Vector2& screenPoint) {
    std::vector<Graphic*> graphics;
    UISystem::GraphicsInDrawOrder(graphics);
    // Walks the draw order backwards, so the first hit is the one drawn last, on top. Graphics
    // that are not raycast targets let the point through to those beneath.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        if (RectTransform* rt = g->rectTransform(); rt && rt->ContainsScreenPoint(screenPoint))
            return &g->gameObject();
    }
    return nullptr;
}

core::GameObject* EventSystem::HandlerAt(const core::Vector2& screenPoint) {
    core::GameObject* hit = RaycastTop(screenPoint);
    for (core::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (HandlesPointer(t->gameObject())) return &t->gameObject();
    return nullptr;
}

core::GameObject* EventSystem::pressedObject() {
    // Without a current system the answer is null, as when nothing is pressed.
    UISystem* system = UISystem::Current();
    return system ? system->pressedObject() : nullptr;
}

InputField* EventSystem::focusedInputField() {
    UISystem* system = UISystem::Current();
    return system ? system->focusedInputField() : nullptr;
}

}  // namespace ui
