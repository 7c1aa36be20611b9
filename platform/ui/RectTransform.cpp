#include "platform/ui/RectTransform.h"

#include <cmath>

namespace ui {
ARCHERY_CLASS(RectTransform);

namespace {
// Layout changes that change sizes again raise further layout changes; a
// layout that never settles is cut off here instead of recursing for ever.
constexpr int kMaxLayoutDepth = 16;
int g_layoutDepth = 0;
}  // namespace

void RectTransform::Reflect(core::ClassBuilder<RectTransform>& c) {
    c.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform& RectTransform::Of(core::GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

const RectTransform* RectTransform::ParentRect() const {
    core::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

core::Vector2 RectTransform::size() const {
    const RectTransform* parent = ParentRect();
    core::Vector2 parentSize = parent ? parent->size() : core::Vector2(0, 0);
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

core::Rect RectTransform::rect() const {
    core::Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

core::Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    core::Rect area = parent ? parent->rect() : core::Rect{};
    core::Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return {area.x + area.width * anchor.x, area.y + area.height * anchor.y};
}

void RectTransform::GetWorldCorners(core::Vector3 out[4]) const {
    core::Rect r = rect();
    const core::Transform& t = transform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

core::Vector2 RectTransform::WorldCentre() const {
    core::Vector3 corners[4];
    GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

bool RectTransform::ScreenPointToLocal(const core::Vector2& screenPoint,
                                       core::Vector2& local) const {
    // The screen ray runs along +z; meet it with the rectangle's plane.
    const core::Transform& t = transform();
    core::Vector3 origin = t.position();
    core::Vector3 normal = t.forward();
    if (std::abs(normal.z) < 1e-6f) return false;
    float z =
        origin.z -
        (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
    core::Vector3 p = t.InverseTransformPoint({screenPoint.x, screenPoint.y, z});
    local = {p.x, p.y};
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool RectTransform::ContainsScreenPoint(const core::Vector2& screenPoint) const {
    core::Vector2 p;
    if (!ScreenPointToLocal(screenPoint, p)) return false;
    core::Rect r = rect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

void RectTransform::Awake() {
    Sync();
}

void RectTransform::Sync() {
    core::Transform& t = transform();
    core::Vector3 local = t.localPosition();
    core::Vector2 at{local.x, local.y};
    core::Vector2 reference = AnchorReference();
    // Whether code placed the Transform, so that its position wins over anchoredPosition:
    // - before the first sync, when it was moved at all (version > 0);
    // - after a move away from where the layout put it;
    // - after a change of parent that kept the world position; a change that
    //   kept only the local position keeps anchoredPosition instead, which
    //   lays the rectangle out against its new parent.
    bool movedByCode = t.version() != 0;
    if (tracking_) {
        bool moved = at != placed_;
        movedByCode = t.parent() == placedParent_ ? moved : moved || t.position() == placedWorld_;
    }
    if (movedByCode) anchoredPosition = at - reference;
    core::Vector2 wanted = reference + anchoredPosition;
    if (wanted != at) t.SetLocalPosition({wanted.x, wanted.y, local.z});
    placed_ = wanted;
    placedParent_ = t.parent();
    placedWorld_ = t.position();
    tracking_ = true;
}

bool RectTransform::TakeSizeChange() {
    core::Vector2 s = size();
    if (notified_ && s == notifiedSize_) return false;
    notified_ = true;
    notifiedSize_ = s;
    return true;
}

void RectTransform::CollectLayout(core::Transform& root, bool includeInactive,
                                  std::vector<core::Ref<RectTransform>>& changed) {
    // Parents before children: a child is laid out against its parent's new rectangle.
    core::GameObject& object = root.gameObject();
    bool active = object.activeInHierarchy();
    if (!active && !includeInactive) return;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        rt->Sync();
        if (active && rt->TakeSizeChange()) changed.emplace_back(rt);
    }
    for (core::Transform* child : root.children()) CollectLayout(*child, includeInactive, changed);
}

void RectTransform::Refresh() {
    std::vector<core::Ref<RectTransform>> changed;
    CollectLayout(transform(), true, changed);
    RaiseLayoutChanges(changed);
}

void RectTransform::RaiseLayoutChanges(const std::vector<core::Ref<RectTransform>>& changed) {
    if (changed.empty()) return;
    if (g_layoutDepth >= kMaxLayoutDepth) {
        core::LogError("layout changes keep resizing '",
                       core::ObjectPath(&changed.front()->gameObject()), "'; stopped after ",
                       kMaxLayoutDepth, " rounds");
        return;
    }
    ++g_layoutDepth;
    for (const auto& ref : changed) {
        RectTransform* rt = ref.Get();
        if (!rt || !rt->gameObject().activeInHierarchy()) continue;
        std::vector<core::Ref<core::Component>> targets;
        for (const auto& c : rt->gameObject().components()) targets.emplace_back(c.get());
        for (const auto& target : targets)
            if (core::Component* c = target.Get(); c && c->isActiveAndEnabled())
                c->OnRectTransformDimensionsChange();
    }
    --g_layoutDepth;
}

void RectTransform::SetAnchoredPosition(const core::Vector2& position) {
    anchoredPosition = position;
    // The new value wins over an earlier move of the Transform by code.
    core::Vector3 local = transform().localPosition();
    placed_ = {local.x, local.y};
    tracking_ = true;
    Sync();
}

void RectTransform::SetSizeDelta(const core::Vector2& s) {
    sizeDelta = s;
    Refresh();
}

void RectTransform::SetAnchorMin(const core::Vector2& anchor) {
    anchorMin = anchor;
    Refresh();
}

void RectTransform::SetAnchorMax(const core::Vector2& anchor) {
    anchorMax = anchor;
    Refresh();
}

void RectTransform::SetPivot(const core::Vector2& newPivot) {
    pivot = newPivot;
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float length) {
    const RectTransform* parent = ParentRect();
    core::Vector2 parentSize = parent ? parent->size() : core::Vector2(0, 0);
    int i = axis == Axis::Horizontal ? 0 : 1;
    sizeDelta[i] = length - parentSize[i] * (anchorMax[i] - anchorMin[i]);
    Refresh();
}

}  // namespace ui
