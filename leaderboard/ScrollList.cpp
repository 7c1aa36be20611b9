/*
 * Stacks the content's active children top-down each frame and turns drags into a vertical offset
 * of the content. Update places the rows, resizes the content, then sets the current position
 * again, because rows hidden or resized since the last frame can change how far it may scroll.
 * OnDrag goes through the same clamp.
 */
#include "leaderboard/ScrollList.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

void ScrollList::Reflect(core::ClassBuilder<ScrollList>& c) {
    c.Base<ui::Selectable>()
        .Field("content", &ScrollList::content)
        .Field("spacing", &ScrollList::spacing);
}

float ScrollList::scrollPosition() const {
    return content ? content->anchoredPosition().y : 0;
}

void ScrollList::SetScrollPosition(float distance) {
    if (!content) return;
    // Rows 300 high in a viewport of 200 allow offsets from 0 to 100; rows shorter than the
    // viewport allow only 0.
    const float viewport = ui::RectTransform::Of(gameObject()).size().y;
    const float furthest = std::max(0.0f, ContentHeight() - viewport);
    content->SetAnchoredPosition(
        {content->anchoredPosition().x, std::clamp(distance, 0.0f, furthest)});
}

float ScrollList::ContentHeight() const {
    float height = 0;
    bool first = true;
    for (core::Transform* child : content->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        height += ui::RectTransform::Of(child->gameObject()).size().y + (first ? 0 : spacing);
        first = false;
    }
    return height;
}

void ScrollList::Update() {
    if (!content) return;
    float top = 0;
    for (core::Transform* child : content->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto& row = ui::RectTransform::Of(child->gameObject());
        // Converts the row's top edge to its pivot: top 50, height 40 and pivot 0.5 give -70.
        const float y = -top - row.size().y * (1 - row.pivot().y);
        if (row.anchoredPosition().y != y) row.SetAnchoredPosition({row.anchoredPosition().x, y});
        top += row.size().y + spacing;
    }
    if (content->size().y != top)
        content->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, top);
    SetScrollPosition(scrollPosition());
}

void ScrollList::OnDrag(const core::PointerEventData& e) {
    const auto* canvas = GetComponentInParent<ui::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // A drag of 30 at canvas scale 2 scrolls 15; the lower bound prevents division by zero.
    SetScrollPosition(scrollPosition() + e.delta.y / std::max(scale, 1e-3f));
}

ARCHERY_CLASS(ScrollList);
