#pragma once
// An animated straight line between two points of a 2D board, drawn by a
// line renderer with a marker at each end. Shown edges are listed in
// `edges`; the static operations compare edges as undirected segments and
// whole shapes as sets of edges. The animation runs on scaled time and holds
// while the game is paused.
#include <cstdint>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/LineRenderer.h"

class Edge : public core::Component {
public:
    // ---- designer-set ----
    core::Ref<render::LineRenderer> lr;  // point 0 at the origin end, point 1 at the moving end
    core::Ref<core::Transform> tOrigin;  // end markers, placed by local position
    core::Ref<core::Transform> tDest;

    core::Vector2 origin{0, 0};  // end points in board coordinates
    core::Vector2 dest{0, 0};

    static inline std::vector<core::Ref<Edge>> edges;  // the edges that are shown

    // ---- comparisons: the same two points joined, in either direction ----
    static bool Compare(const Edge& edge1, const Edge& edge2);
    static bool Compare(const Edge& edge1, const core::Vector2& edge2origin,
                        const core::Vector2& edge2dest);
    static bool Compare(const core::Vector2& edge1origin, const core::Vector2& edge1dest,
                        const core::Vector2& edge2origin, const core::Vector2& edge2dest);
    // Same length, and every edge of `a` has an equal edge somewhere in `b`.
    static bool CompareShape(const std::vector<core::Ref<Edge>>& a,
                             const std::vector<core::Ref<Edge>>& b);
    // Index of the first edge of `lst` equal to the segment, or -1.
    static int32_t find(const std::vector<core::Ref<Edge>>& lst, const core::Vector2& origin,
                        const core::Vector2& dest);

    // Shows the line growing from origin to dest over 0.5 s and lists it.
    void Create(const core::Vector2& origin, const core::Vector2& dest);
    // Shows the line at once, unlisted.
    void CreateNow(const core::Vector2& origin, const core::Vector2& dest);
    // Unlists the line and shrinks it back to its origin over 0.5 s, then destroys it.
    void Remove(const core::Vector2& origin, const core::Vector2& dest);

    static void Reflect(core::ClassBuilder<Edge>& c);

    void Update() override;
    // A destroyed edge is no longer shown, so it leaves the list too.
    void OnDestroy() override;

private:
    static bool SamePoint(const core::Vector2& a, const core::Vector2& b);
    void PlaceEnds(const core::Vector2& originEnd, const core::Vector2& destEnd);
    void Unlist();

    bool forward = true;  // growing; false shrinking
    float timer = 0;      // animation left, 1 down to 0
};
