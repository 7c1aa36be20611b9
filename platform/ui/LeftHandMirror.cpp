/*
 * Keeps the layout found in Awake and writes it back, plain or mirrored, on each enable. Starting
 * from the kept values means that enabling twice does not flip twice.
 */
#include "platform/ui/LeftHandMirror.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/RectTransform.h"

namespace ui {
ARCHERY_CLASS(LeftHandMirror);

void LeftHandMirror::Awake() {
    const RectTransform& rt = RectTransform::Of(gameObject());
    anchorMin_ = rt.anchorMin();
    anchorMax_ = rt.anchorMax();
    pivot_ = rt.pivot();
    position_ = rt.anchoredPosition();
}

void LeftHandMirror::OnEnable() {
    RectTransform& rt = RectTransform::Of(gameObject());
    const bool mirrored = Accessibility::LeftHanded();
    RectTransform::Placement placed = rt.placement();
    // Min and max trade places so that min stays the smaller: 0.1 to 0.3 becomes 0.7 to 0.9.
    placed.anchorMin = mirrored ? core::Vector2{1 - anchorMax_.x, anchorMin_.y} : anchorMin_;
    placed.anchorMax = mirrored ? core::Vector2{1 - anchorMin_.x, anchorMax_.y} : anchorMax_;
    placed.pivot = mirrored ? core::Vector2{1 - pivot_.x, pivot_.y} : pivot_;
    placed.anchoredPosition = mirrored ? core::Vector2{-position_.x, position_.y} : position_;
    rt.SetPlacement(placed);
}

}  // namespace ui
