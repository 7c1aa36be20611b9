/*
 * Asks for the RectTransform of the control's object on waking.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/RectTransform.h"

namespace ui {

void Selectable::Awake() {
    RectTransform::Of(gameObject());
}

}  // namespace ui
