#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace ui {

void Graphic::Reflect(core::ClassBuilder<Graphic>& c) {
    c.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

}  // namespace ui
