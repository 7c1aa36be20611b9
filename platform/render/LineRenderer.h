/*
 * Holds the points of a line, which the render system copies out each frame, in world space or
 * through the object's transform.
 */
#pragma once
// A polyline through positions set by index (a bow string through its anchors).
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Registered.h"

namespace render {

class LineRenderer : public Registered<LineRenderer> {
public:
    std::vector<core::Vector3> positions;
    bool useWorldSpace = true;
    float width = 0.02f;
    core::Color color{1, 1, 1, 1};

    static void Reflect(core::ClassBuilder<LineRenderer>& c);
    int positionCount() const { return static_cast<int>(positions.size()); }
    // A negative count empties the list; growing it keeps the points already set.
    void SetPositionCount(int count) { positions.resize(count > 0 ? count : 0); }
    void SetPosition(int index, const core::Vector3& p) {
        // An index outside the list is ignored, so SetPositionCount has to come first.
        if (index >= 0 && index < positionCount()) positions[index] = p;
    }
    core::Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions[index] : core::Vector3(0);
    }
};

}  // namespace render
