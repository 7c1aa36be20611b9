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
//
// The layout is kept, not redone every frame: the setters lay the rectangle
// out at once, and the frame's layout pass (LayOutChanged) redoes only the
// shown rectangles something touched since: a field written by name (an
// animation), a Transform moved or given a new parent by code, an object
// shown again. Code changes the fields only through the setters.
#include <vector>

#include "platform/core/Core.h"

namespace ui {

class RectTransform : public core::Component {
public:
    static void Reflect(core::ClassBuilder<RectTransform>& c);

    // The object's rectangle; one is added when it has none, as every user-interface object needs
    // one.
    static RectTransform& Of(core::GameObject& object);

    const core::Vector2& anchorMin() const { return anchorMin_; }
    const core::Vector2& anchorMax() const { return anchorMax_; }
    const core::Vector2& pivot() const { return pivot_; }
    const core::Vector2& anchoredPosition() const { return anchoredPosition_; }
    const core::Vector2& sizeDelta() const { return sizeDelta_; }

    // Everything a rectangle is laid out by, to change several parts in one layout.
    struct Placement {
        core::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        bool operator==(const Placement&) const = default;
    };
    Placement placement() const {
        return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
    }

    // The rectangle in the object's own space, relative to the pivot.
    core::Rect rect() const;
    // Kept from the last layout, and worked out afresh while the rectangle itself has a change
    // not yet laid out; a new parent given by code counts from the next layout pass.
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
    void SetPlacement(const Placement& placement);
    enum class Axis { Horizontal, Vertical };
    // Changes sizeDelta so that the rectangle is `size` long along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The point of the rectangle's plane under a screen point, in the object's
    // own space; false when the plane is seen edge-on.
    bool ScreenPointToLocal(const core::Vector2& screenPoint, core::Vector2& local) const;
    bool ContainsScreenPoint(const core::Vector2& screenPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- the layout pass ----
    // Lays out every shown rectangle that changed since the last pass (parents
    // before their children) and lists those whose layout change is due.
    static void LayOutChanged(std::vector<core::Ref<RectTransform>>& changed);
    // Raises the layout-change moment on each rectangle's object, in order.
    static void RaiseLayoutChanges(const std::vector<core::Ref<RectTransform>>& changed);

private:
    friend class Canvas;
    // Changes the placement without laying it out: the next layout pass does.
    void PlaceLater(const Placement& placement);
    RectTransform* ParentRect() const;
    core::Vector2 ComputedSize() const;
    core::Vector2 AnchorReference() const;
    // Puts the Transform where the layout says, first taking up a position code gave it.
    void Sync();
    // True once for every new size of an active rectangle: its layout change is due.
    bool TakeSizeChange();
    // Lays out this rectangle and, when its size or pivot moved, what hangs from it.
    void LayOut(std::vector<core::Ref<RectTransform>>& changed);
    // Lays out this rectangle and everything hanging from it now, then raises the layout changes.
    void Refresh();
    // Whether something changed the rectangle since its last layout.
    bool Stale() const;
    // Lays out a stale rectangle, its parent first when that is stale too.
    void Resolve(std::vector<core::Ref<RectTransform>>& changed);

    core::Vector2 anchorMin_{0.5f, 0.5f};
    core::Vector2 anchorMax_{0.5f, 0.5f};
    core::Vector2 pivot_{0.5f, 0.5f};
    core::Vector2 anchoredPosition_{0, 0};
    core::Vector2 sizeDelta_{100, 100};

    // The last layout: the placement and size it used (children are laid out against the size
    // and pivot), the parent's rectangle, and the Transform's version once placed, to notice
    // what was done since.
    bool dirty_ = true;
    bool everLaid_ = false;
    bool positionSet_ = false;  // by a setter since: it wins over a move by code
    Placement laid_{};
    core::Vector2 size_{0, 0};
    core::Ref<RectTransform> parentRect_;
    uint64_t laidVersion_ = 0;

    // Where the layout last put the Transform, to notice what code did since.
    bool tracking_ = false;
    core::Vector2 placed_{0, 0};
    const core::Transform* placedParent_ = nullptr;  // compared only, never followed
    core::Vector3 placedWorld_{0, 0, 0};
    bool notified_ = false;
    core::Vector2 notifiedSize_{0, 0};
};

}  // namespace ui
