#pragma once
// Fits a panel's rectangle to the screen's safe area whenever its layout
// changes, so that nothing lies under a notch or a rounded corner. Only the
// insets along the screen's long side count: a portrait panel keeps its full
// width, a landscape one its full height.
#include "platform/core/Core.h"

class SafeArea : public core::Component {
public:
    void OnRectTransformDimensionsChange() override;
};
