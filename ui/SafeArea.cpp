/*
 * Converts the safe area from pixels to anchors, which are fractions of the screen, and writes
 * only those that differ, so the layout events it raises itself die out.
 */
#include "ui/SafeArea.h"

#include "platform/ui/RectTransform.h"

ARCHERY_CLASS(SafeArea);

void SafeArea::OnRectTransformDimensionsChange() {
    float width = static_cast<float>(core::Screen::width);
    float height = static_cast<float>(core::Screen::height);
    if (width <= 0 || height <= 0) return;
    core::Rect area = core::Screen::safeArea;
    // A square screen takes the landscape branch.
    if (height > width) {
        area.x = 0;
        area.width = width;
    } else {
        area.y = 0;
        area.height = height;
    }
    core::Vector2 anchorMin{area.x / width, area.y / height};
    // On a 1000 by 2000 screen, a safe area from y 100 to 1900 gives (0, 0.05) and (1, 0.95).
    core::Vector2 anchorMax{(area.x + area.width) / width, (area.y + area.height) / height};
    auto& rect = ui::RectTransform::Of(gameObject());
    // Setting an anchor lays the panel out again, which raises this moment once more.
    if (rect.anchorMin() != anchorMin) rect.SetAnchorMin(anchorMin);
    if (rect.anchorMax() != anchorMax) rect.SetAnchorMax(anchorMax);
}
