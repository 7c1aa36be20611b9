#pragma once
// Something a user interface draws on its rectangle: a colour, and whether
// it catches the pointer. A raycast target catches presses even when it is
// fully transparent, so an invisible panel can guard what lies behind it.
#include "platform/core/Core.h"
#include "platform/ui/UIDrawList.h"

namespace ui {

class RectTransform;

class Graphic : public core::Component {
public:
    core::Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    static void Reflect(core::ClassBuilder<Graphic>& c);

    RectTransform* rectTransform() const;
    // Adds what it shows this frame to the list.
    virtual void Draw(UIDrawList& list) const = 0;

    // The component as a graphic, or null; told by its class, which every graphic registers when
    // it wakes, instead of a cast of every component the draw list passes.
    static Graphic* As(core::Component& component);

    void Awake() override;

private:
    core::Ref<RectTransform> rect_;
};

}  // namespace ui
