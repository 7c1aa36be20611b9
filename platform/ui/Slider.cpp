/*
 * Turns pointer positions into a value and the value into anchors. A press or drag goes through
 * SetFromPointer, which measures the pointer inside the slide area and hands the result to
 * SetValue; that clamps it, moves the fill and handle and tells the listeners. shownValue_
 * remembers what was last shown, so LateUpdate can spot a value written straight into the field.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace ui {
ARCHERY_CLASS(Slider);

void Slider::Reflect(core::ClassBuilder<Slider>& c) {
    c.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::Clamped(float v) const {
    // Sorted first because std::clamp needs its low bound no greater than its high one; a reversed
    // range such as 10 to 0 then works too.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Holds for a reversed range as well: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
    return core::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Clamped(newValue);
    ShowValue();
}

void Slider::SetValue(float newValue) {
    float before = value;
    SetValueWithoutNotify(newValue);
    // Compared after clamping, so dragging on past an end raises nothing.
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::ShowValue() {
    shownValue_ = value;
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0, fill->anchorMin().y});
        fill->SetAnchorMax({n, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both anchors take the same x, so the handle sits at the value, where the fill spans from
        // 0 up to it.
        handle->SetAnchorMin({n, handle->anchorMin().y});
        handle->SetAnchorMax({n, handle->anchorMax().y});
    }
}

void Slider::Awake() {
    Selectable::Awake();
    SetValueWithoutNotify(value);
}

void Slider::LateUpdate() {
    if (value != shownValue_) SetValueWithoutNotify(value);
}

const RectTransform* Slider::SlideArea() const {
    for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        core::Transform* parent = part ? part->transform().parent() : nullptr;
        if (auto* area = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr)
            return area;
    }
    return GetComponent<RectTransform>();
}

bool Slider::LocalX(const core::Vector2& screenPoint, float& x) const {
    const RectTransform* area = SlideArea();
    core::Vector2 local;
    if (!area || !area->ScreenPointToLocal(screenPoint, local)) return false;
    x = local.x;
    return true;
}

void Slider::SetFromPointer(const core::Vector2& screenPoint) {
    const RectTransform* area = SlideArea();
    float x = 0;
    if (!area || !LocalX(screenPoint, x)) return;
    core::Rect r = area->rect();
    if (r.width <= 0) return;
    // With an area from x -100, 200 wide, a pointer at 60 and a grab offset of 10, t is (60 - 10 +
    // 100) / 200 = 0.75.
    float t = core::Clamp01((x - grabOffset_ - r.x) / r.width);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const core::PointerEventData& e) {
    if (!IsInteractable()) return;
    // Cleared on each press, so a press beside the handle brings the value right under the
    // pointer.
    grabOffset_ = 0;
    RectTransform* handle = handleRect.Get();
    float pointerX = 0;
    if (handle && handle->ContainsScreenPoint(e.position) && LocalX(e.position, pointerX)) {
        core::Vector3 corners[4];
        handle->GetWorldCorners(corners);
        core::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        float handleX = 0;
        // A grab at 58 on a handle centred at 50 stores 8, which SetFromPointer takes off again,
        // so the handle does not jump.
        if (LocalX({centre.x, centre.y}, handleX)) grabOffset_ = pointerX - handleX;
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(const core::PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace ui
