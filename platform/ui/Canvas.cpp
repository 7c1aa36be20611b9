/*
 * Keeps the list of enabled canvases and fits root canvases to the screen. OnEnable and OnDisable
 * maintain the list, from which RootCanvases picks and sorts the roots. FitToScreen divides the
 * screen size by scaleFactor to get the rectangle in layout units, and sets the transform's scale
 * so that it covers the screen's pixels again; both must use the same factor.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ui {
ARCHERY_CLASS(Canvas);

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> enabled;
    return enabled;
}
}  // namespace

void Canvas::Reflect(core::ClassBuilder<Canvas>& c) {
    c.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    // Guards the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending in log space keeps the scale symmetric: twice as wide and half as tall gives 1.
    float logWidth = std::log2(static_cast<float>(core::Screen::width) / referenceResolution.x);
    // A 1080x2400 screen against 1080x1920 gives logs 0 and about 0.32; halfway is 0.16, a scale
    // of about 1.118.
    float logHeight = std::log2(static_cast<float>(core::Screen::height) / referenceResolution.y);
    return std::exp2(core::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

bool Canvas::isRootCanvas() const {
    core::Transform* parent = transform().parent();
    // The search starts at the parent, so the canvas does not find itself.
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::RootCanvases(std::vector<Canvas*>& roots) {
    roots.clear();
    for (Canvas* c : Enabled())
        if (c->isRootCanvas()) roots.push_back(c);
    // Insertion sort: stable without the scratch memory std::stable_sort takes, and the list is
    // short.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j)
            std::swap(roots[j], roots[j - 1]);
}

void Canvas::FitToScreen() {
    if (!isRootCanvas()) return;
    RectTransform& rt = RectTransform::Of(gameObject());
    float scale = scaleFactor();
    core::Vector2 screen{static_cast<float>(core::Screen::width),
                         static_cast<float>(core::Screen::height)};
    RectTransform::Placement fitted = rt.placement();
    // With both anchors on one point, sizeDelta is the full size: 1080x2400 at 1.118 gives about
    // 966x2147 units.
    fitted.anchorMin = fitted.anchorMax = {0, 0};
    fitted.pivot = {0.5f, 0.5f};
    fitted.sizeDelta = screen / scale;
    // Laid out by the layout pass that follows, with everything under the canvas when its size
    // changed.
    if (fitted != rt.placement()) rt.PlaceLater(fitted);

    core::Transform& t = transform();
    core::Vector3 center{screen.x / 2, screen.y / 2, 0};
    if (t.position() != center) t.SetPosition(center);
    if (t.rotation() != core::Identity()) t.SetRotation(core::Identity());
    core::Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : core::Vector3(1);
    // Divides out the parent's scale, so the world scale comes to the factor: under a parent
    // scaled by 2, 1.118 becomes 0.559. A zero parent scale is left out of the division.
    auto over = [](float a, float b) { return b != 0 ? a / b : a; };
    core::Vector3 localScale{over(scale, parentScale.x), over(scale, parentScale.y),
                             over(scale, parentScale.z)};
    if (t.localScale() != localScale) t.SetLocalScale(localScale);
}

void Canvas::Awake() {
    FitToScreen();
}
void Canvas::OnEnable() {
    // The list does not own its canvases; one enabled again goes to the end, which decides ties in
    // sortingOrder.
    Enabled().push_back(this);
}
void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace ui
