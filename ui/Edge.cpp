/*
 * Animates a segment by moving only its destination end, while the origin end stays put. Create
 * and Remove set the end points, a direction flag and a timer, and Update turns the timer into the
 * moving end's position. The shared list gains an edge in Create and loses it in Remove or on
 * destruction. The comparisons work on the stored end points, so an edge counts at full length
 * even while it is still growing.
 */
#include "ui/Edge.h"

#include <algorithm>

#include "gameplay/Gameplay.h"

ARCHERY_CLASS(Edge);

namespace {
// Compared with a squared distance, so points closer than 0.00001 units count as equal and no
// square root is needed.
constexpr float kSquaredTolerance = 1e-10f;
constexpr float kAnimationsPerSecond = 2;
core::Vector3 OnBoard(const core::Vector2& p) {
    return {p.x, p.y, 0};
}
}  // namespace

void Edge::Reflect(core::ClassBuilder<Edge>& c) {
    c.Field("lr", &Edge::lr)
        .Field("tOrigin", &Edge::tOrigin)
        .Field("tDest", &Edge::tDest)
        .Field("origin", &Edge::origin)
        .Field("dest", &Edge::dest);
}

bool Edge::SamePoint(const core::Vector2& a, const core::Vector2& b) {
    core::Vector2 d = a - b;
    return d.x * d.x + d.y * d.y < kSquaredTolerance;
}

bool Edge::Compare(const core::Vector2& edge1origin, const core::Vector2& edge1dest,
                   const core::Vector2& edge2origin, const core::Vector2& edge2dest) {
    return (SamePoint(edge1origin, edge2origin) && SamePoint(edge1dest, edge2dest)) ||
           (SamePoint(edge1origin, edge2dest) && SamePoint(edge1dest, edge2origin));
}

bool Edge::Compare(const Edge& edge1, const core::Vector2& edge2origin,
                   const core::Vector2& edge2dest) {
    return Compare(edge1.origin, edge1.dest, edge2origin, edge2dest);
}

bool Edge::Compare(const Edge& edge1, const Edge& edge2) {
    return Compare(edge1, edge2.origin, edge2.dest);
}

bool Edge::CompareShape(const std::vector<core::Ref<Edge>>& a,
                        const std::vector<core::Ref<Edge>>& b) {
    if (a.size() != b.size()) return false;
    // Matches are not used up, so two equal edges in `a` may both find the same edge of `b`. An
    // empty reference in `a` fails the comparison, while find skips those in `b`; two empty lists
    // match.
    return std::all_of(a.begin(), a.end(), [&](const core::Ref<Edge>& edge) {
        return edge && find(b, edge->origin, edge->dest) >= 0;
    });
}

int32_t Edge::find(const std::vector<core::Ref<Edge>>& lst, const core::Vector2& origin,
                   const core::Vector2& dest) {
    for (size_t i = 0; i < lst.size(); ++i)
        if (const Edge* edge = lst[i].Get(); edge && Compare(*edge, origin, dest))
            return static_cast<int32_t>(i);
    return -1;
}

void Edge::Create(const core::Vector2& from, const core::Vector2& to) {
    origin = from;
    dest = to;
    // Both ends start at the origin, so the line has no length until Update moves its end.
    PlaceEnds(origin, origin);
    forward = true;
    edges.emplace_back(this);
    timer = 1;
}

void Edge::CreateNow(const core::Vector2& from, const core::Vector2& to) {
    origin = from;
    dest = to;
    PlaceEnds(origin, dest);
}

void Edge::Remove(const core::Vector2& from, const core::Vector2& to) {
    // Draws the full line first, because the shrink starts from the destination.
    CreateNow(from, to);
    forward = false;
    Unlist();
    timer = 1;
}

void Edge::Update() {
    if (GamePlayManager::isPaused || timer <= 0) return;
    timer = std::max(timer - kAnimationsPerSecond * core::Time::deltaTime, 0.0f);
    // The timer is the fraction still to go: from (0,0) to (10,0) at 0.25, a growing end is at 7.5
    // and a shrinking one at 2.5.
    core::Vector2 end = forward ? dest + (origin - dest) * timer : origin + (dest - origin) * timer;
    if (tDest) tDest->SetLocalPosition(OnBoard(end));
    if (lr) lr->SetPosition(1, tDest ? tDest->localPosition() : OnBoard(end));
    // The exact test works because the timer is clamped to 0 above; later frames return early, so
    // this runs once per shrink.
    if (!forward && timer == 0) core::Destroy(&gameObject());
}

void Edge::OnDestroy() {
    Unlist();
}

void Edge::PlaceEnds(const core::Vector2& originEnd, const core::Vector2& destEnd) {
    if (tOrigin) tOrigin->SetLocalPosition(OnBoard(originEnd));
    if (tDest) tDest->SetLocalPosition(OnBoard(destEnd));
    if (lr) {
        // The renderer needs two points before indices 0 and 1 are written; a larger count is left
        // alone.
        if (lr->positionCount() < 2) lr->SetPositionCount(2);
        lr->SetPosition(0, OnBoard(originEnd));
        lr->SetPosition(1, OnBoard(destEnd));
    }
}

void Edge::Unlist() {
    // Also drops empty references. Erasing shifts later entries, so an index from find does not
    // outlast this call.
    std::erase_if(edges, [this](const core::Ref<Edge>& e) { return !e || e.Get() == this; });
}
