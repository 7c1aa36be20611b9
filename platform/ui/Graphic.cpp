/*
 * Recognises drawable components by their exact class: waking a graphic records its class in one
 * shared list, and As looks a component's class up there before casting it. Until an instance of a
 * class has woken, As answers null for that class.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace ui {
namespace {
std::vector<const core::ClassInfo*>& GraphicClasses() {
    static std::vector<const core::ClassInfo*> classes;
    return classes;
}
}  // namespace

void Graphic::Reflect(core::ClassBuilder<Graphic>& c) {
    c.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* known = rect_.Get()) return known;
    return GetComponent<RectTransform>();
}

Graphic* Graphic::As(core::Component& component) {
    const std::vector<const core::ClassInfo*>& classes = GraphicClasses();
    const bool graphic =
        std::find(classes.begin(), classes.end(), &component.classInfo()) != classes.end();
    return graphic ? static_cast<Graphic*>(&component) : nullptr;
}

// A derived class that overrides this must still call it, or As will not find its class.
void Graphic::Awake() {
    rect_ = &RectTransform::Of(gameObject());
    std::vector<const core::ClassInfo*>& classes = GraphicClasses();
    if (std::find(classes.begin(), classes.end(), &classInfo()) == classes.end())
        classes.push_back(&classInfo());
}

}  // namespace ui
