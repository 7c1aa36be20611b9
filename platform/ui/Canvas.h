#pragma once
// The root of a user interface drawn over the screen. Its rectangle covers
// the whole screen and its world positions are screen pixels; layouts are
// written for a reference resolution (1080x1920 portrait by default) and
// scaled to the screen, blending between matching its width and its height.
// Canvases draw by sortingOrder (higher on top), then within one canvas in
// hierarchy order: children over parents, later siblings over earlier ones.
// A canvas inside another canvas's hierarchy draws with that one.
#include <vector>

#include "platform/core/Core.h"

namespace ui {

class Canvas : public core::Component {
public:
    int sortingOrder = 0;
    core::Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height

    static void Reflect(core::ClassBuilder<Canvas>& c);

    // Screen pixels per layout unit at the current screen size.
    float scaleFactor() const;
    bool isRootCanvas() const;
    // Enabled root canvases in drawing order: by sortingOrder, then in the order they were enabled.
    // Fills `out` (cleared first; it keeps its memory for the next frame).
    static void RootCanvases(std::vector<Canvas*>& out);

    // Fits the rectangle of a root canvas to the screen.
    void FitToScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ui
