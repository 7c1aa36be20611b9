#pragma once
// Puts a control on the other side of its parent for left-handed players:
// each time it becomes active it takes the layout the scene gave it, mirrored
// left to right while the left-handed layout is on (anchors, pivot and
// position), as designed while it is off.
#include "platform/core/Core.h"

namespace ui {

class RectTransform;

class LeftHandMirror : public core::Component {
public:
    static void Reflect(core::ClassBuilder<LeftHandMirror>&) {}

    void Awake() override;
    void OnEnable() override;

private:
    core::Vector2 anchorMin_{0, 0}, anchorMax_{0, 0}, pivot_{0, 0}, position_{0, 0};  // as designed
};

}  // namespace ui
