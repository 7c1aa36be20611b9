#pragma once
// The rectangle of a user-interface object, laid out against its parent's
// rectangle: anchors (fractions of the parent rectangle), a pivot (the
// point of the own rectangle the position refers to), the position of the
// pivot from the anchors, and the size beyond the anchors' span. The
// object's Transform follows the layout, so world positions under a canvas
// are screen pixels; a position set on the Transform by code is taken up as
// the new anchoredPosition.
//
// Layout change: whenever a rectangle's size changes (and once when it first
// appears), the components of its object get OnRectTransformDimensionsChange.
#include <vector>

#include "platform/core/Core.h"

namespace ui {

class RectTransform : public core::Component {
public:
    core::Vector2 anchorMin{0.5f, 0.5f};
    core::Vector2 anchorMax{0.5f, 0.5f};
    core::Vector2 pivot{0.5f, 0.5f};
    core::Vector2 anchoredPosition{0, 0};
    core::Vector2 sizeDelta{100, 100};

    static void Reflect(core::ClassBuilder<RectTransform>& c);

    // The object's rectangle; one is added when it has none, as every user-interface object needs
    // one.
    static RectTransform& Of(core::GameObject& object);

    // The rectangle in the object's own space, relative to the pivot.
    core::Rect rect() const;
    core::Vector2 size() const;
    // Bottom-left, top-left, top-right, bottom-right; screen pixels under a canvas.
    void GetWorldCorners(core::Vector3 out[4]) const;
    // The middle of the rectangle, where a finger taps it; screen pixels under a canvas.
    core::Vector2 WorldCentre() const;

    // Setters lay out the rectangle (and what hangs from it) at once and raise layout changes.
    void SetAnchoredPosition(const core::Vector2& position);
    void SetSizeDelta(const core::Vector2& size);
    void SetAnchorMin(const core::Vector2& anchor);
    void SetAnchorMax(const core::Vector2& anchor);
    void SetPivot(const core::Vector2& newPivot);
    enum class Axis { Horizontal, Vertical };
    // Changes sizeDelta so that the rectangle is `size` long along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The point of the rectangle's plane under a screen point, in the object's
    // own space; false when the plane is seen edge-on.
    bool ScreenPointToLocal(const core::Vector2& screenPoint, core::Vector2& local) const;
    bool ContainsScreenPoint(const core::Vector2& screenPoint) const;

    void Awake() override;

    // ---- the layout pass ----
    // Puts the Transform where the layout says, first taking up a position code gave it.
    void Sync();
    // True once for every new size of an active rectangle: its layout change is due.
    bool TakeSizeChange();
    // Syncs this rectangle and everything laid out against it, then raises the layout changes due.
    void Refresh();
    // Syncs every rectangle in the subtree of `root` (its active part only, unless
    // asked) and lists those whose layout change is due.
    static void CollectLayout(core::Transform& root, bool includeInactive,
                              std::vector<core::Ref<RectTransform>>& changed);
    // Raises the layout-change moment on each rectangle's object, in order.
    static void RaiseLayoutChanges(const std::vector<core::Ref<RectTransform>>& changed);

private:
    const RectTransform* ParentRect() const;
    core::Vector2 AnchorReference() const;

    // Where the layout last put the Transform, to notice what code did since.
    bool tracking_ = false;
    core::Vector2 placed_{0, 0};
    const core::Transform* placedParent_ = nullptr;  // compared only, never followed
    core::Vector3 placedWorld_{0, 0, 0};
    bool notified_ = false;
    core::Vector2 notifiedSize_{0, 0};
};

}  // namespace ui
