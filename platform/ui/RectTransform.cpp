#include "platform/ui/RectTransform.h"

#include <cmath>

namespace ui {
ARCHERY_CLASS(RectTransform);

namespace {
// Layout changes that change sizes again raise further layout changes; a
// layout that never settles is cut off here instead of recursing for ever.
constexpr int kMaxLayoutDepth = 16;
int g_layoutDepth = 0;

// Every shown rectangle, in the order they were shown: what the layout pass looks at.
std::vector<RectTransform*>& Shown() {
    static std::vector<RectTransform*> shown;
    return shown;
}

// Scratch lists of each depth of nested layout changes, kept with their memory.
struct Scratch {
    std::vector<core::Ref<RectTransform>> changed;
    std::vector<core::Ref<core::Component>> targets;
};
Scratch& ScratchAt(int depth) {
    static std::vector<Scratch> scratch(kMaxLayoutDepth + 1);
    return scratch[static_cast<size_t>(depth)];
}
}  // namespace

void RectTransform::Reflect(core::ClassBuilder<RectTransform>& c) {
    c.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform& RectTransform::Of(core::GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    core::Transform* parent = transform().parent();
    if (!parent) return nullptr;
    if (parent == placedParent_)
        if (RectTransform* known = parentRect_.Get()) return known;
    return parent->gameObject().GetComponent<RectTransform>();
}

core::Vector2 RectTransform::ComputedSize() const {
    const RectTransform* parent = ParentRect();
    core::Vector2 parentSize = parent ? parent->size() : core::Vector2(0, 0);
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

bool RectTransform::Stale() const {
    return dirty_ || transform().version() != laidVersion_ || placement() != laid_;
}

core::Vector2 RectTransform::size() const {
    // Between a change and its layout the size is worked out afresh.
    return Stale() ? ComputedSize() : size_;
}

core::Rect RectTransform::rect() const {
    core::Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

core::Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    core::Rect area = parent ? parent->rect() : core::Rect{};
    core::Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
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

void RectTransform::OnEnable() {
    // Shown again: what changed while hidden is laid out by the next pass.
    dirty_ = true;
    Shown().push_back(this);
}

void RectTransform::OnDisable() {
    std::erase(Shown(), this);
}

void RectTransform::Sync() {
    core::Transform& t = transform();
    if (t.parent() != placedParent_ || (t.parent() && !parentRect_))
        parentRect_ = t.parent() ? t.parent()->gameObject().GetComponent<RectTransform>() : nullptr;
    core::Vector3 local = t.localPosition();
    core::Vector2 at{local.x, local.y};
    core::Vector2 reference = AnchorReference();
    // Whether code placed the Transform, so that its position wins over anchoredPosition:
    // - before the first sync, when it was moved at all (version > 0);
    // - after a move away from where the layout put it;
    // - after a change of parent that kept the world position; a change that
    //   kept only the local position keeps anchoredPosition instead, which
    //   lays the rectangle out against its new parent.
    // A position given since (by a setter or by name, as an animation does) wins over either.
    bool movedByCode = t.version() != 0;
    if (tracking_) {
        bool moved = at != placed_;
        movedByCode = t.parent() == placedParent_ ? moved : moved || t.position() == placedWorld_;
        if (positionSet_ || anchoredPosition_ != laid_.anchoredPosition) movedByCode = false;
    }
    positionSet_ = false;
    if (movedByCode) anchoredPosition_ = at - reference;
    core::Vector2 wanted = reference + anchoredPosition_;
    if (wanted != at) t.SetLocalPosition({wanted.x, wanted.y, local.z});
    placed_ = wanted;
    placedParent_ = t.parent();
    placedWorld_ = t.position();
    tracking_ = true;
    laid_ = placement();
    laidVersion_ = t.version();
}

bool RectTransform::TakeSizeChange() {
    if (notified_ && size_ == notifiedSize_) return false;
    notified_ = true;
    notifiedSize_ = size_;
    return true;
}

void RectTransform::LayOut(std::vector<core::Ref<RectTransform>>& changed) {
    const core::Vector2 sizeBefore = size_, pivotBefore = laid_.pivot;
    const bool first = !everLaid_;
    Sync();
    dirty_ = false;
    everLaid_ = true;
    size_ = ComputedSize();
    if (gameObject().activeInHierarchy() && TakeSizeChange()) changed.emplace_back(this);
    // Parents before children: a child is laid out against its parent's new rectangle. Hidden
    // children too, so that every size asked for is current.
    if (!first && size_ == sizeBefore && laid_.pivot == pivotBefore) return;
    for (core::Transform* child : transform().children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->LayOut(changed);
}

void RectTransform::Resolve(std::vector<core::Ref<RectTransform>>& changed) {
    if (RectTransform* parent = ParentRect(); parent && parent->Stale()) parent->Resolve(changed);
    if (Stale()) LayOut(changed);
}

void RectTransform::LayOutChanged(std::vector<core::Ref<RectTransform>>& changed) {
    const std::vector<RectTransform*>& shown = Shown();
    for (RectTransform* rt : shown)
        if (rt->Stale()) rt->Resolve(changed);
}

void RectTransform::Refresh() {
    std::vector<core::Ref<RectTransform>>& changed = ScratchAt(g_layoutDepth).changed;
    changed.clear();
    LayOut(changed);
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
    // Handlers may add or destroy components while they are called.
    std::vector<core::Ref<core::Component>>& targets = ScratchAt(g_layoutDepth).targets;
    for (const auto& ref : changed) {
        RectTransform* rt = ref.Get();
        if (!rt || !rt->gameObject().activeInHierarchy()) continue;
        targets.clear();
        for (const auto& c : rt->gameObject().components()) targets.emplace_back(c.get());
        for (const auto& target : targets)
            if (core::Component* c = target.Get(); c && c->isActiveAndEnabled())
                c->OnRectTransformDimensionsChange();
    }
    --g_layoutDepth;
}

void RectTransform::SetAnchoredPosition(const core::Vector2& position) {
    anchoredPosition_ = position;
    positionSet_ = true;  // wins over an earlier move of the Transform by code
    Refresh();
}

void RectTransform::SetSizeDelta(const core::Vector2& s) {
    sizeDelta_ = s;
    Refresh();
}

void RectTransform::SetAnchorMin(const core::Vector2& anchor) {
    anchorMin_ = anchor;
    Refresh();
}

void RectTransform::SetAnchorMax(const core::Vector2& anchor) {
    anchorMax_ = anchor;
    Refresh();
}

void RectTransform::SetPivot(const core::Vector2& newPivot) {
    pivot_ = newPivot;
    Refresh();
}

void RectTransform::SetPlacement(const Placement& p) {
    PlaceLater(p);
    positionSet_ = true;
    Refresh();
}

void RectTransform::PlaceLater(const Placement& p) {
    anchorMin_ = p.anchorMin;
    anchorMax_ = p.anchorMax;
    pivot_ = p.pivot;
    anchoredPosition_ = p.anchoredPosition;
    sizeDelta_ = p.sizeDelta;
    dirty_ = true;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float length) {
    const RectTransform* parent = ParentRect();
    core::Vector2 parentSize = parent ? parent->size() : core::Vector2(0, 0);
    int i = axis == Axis::Horizontal ? 0 : 1;
    sizeDelta_[i] = length - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    Refresh();
}

}  // namespace ui
