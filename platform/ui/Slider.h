#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Pressing
// sets the value under the pointer and dragging follows it; a press on the
// handle keeps the handle where it was grabbed. The fill rectangle's right
// anchor and the handle's anchors follow the value.
#include <optional>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace ui {

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    core::Ref<RectTransform> fillRect;
    core::Ref<RectTransform> handleRect;
    ValueEvent onValueChanged;

    static void Reflect(core::ClassBuilder<Slider>& c);

    // Clamps (and rounds, with wholeNumbers); listeners hear of it when the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float normalizedValue() const;

    void Awake() override;
    // A value written straight into the field shows from the next frame on.
    void LateUpdate() override;
    void OnPointerDown(const core::PointerEventData& e) override;
    void OnDrag(const core::PointerEventData& e) override;

private:
    float Clamped(float v) const;
    void ShowValue();
    // The rectangle the value spans: the handle's or the fill's parent, else the slider's own.
    const RectTransform* SlideArea() const;
    bool LocalX(const core::Vector2& screenPoint, float& x) const;
    void SetFromPointer(const core::Vector2& screenPoint);

    std::optional<float> shownValue_;  // what the fill and handle show
    float grabOffset_ =
        0;  // pointer's distance from the handle's centre when the press took the handle
};

}  // namespace ui
