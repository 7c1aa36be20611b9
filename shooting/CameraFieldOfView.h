#pragma once
// A camera anchor: a pose the render camera can ride on, with the field of
// view it takes there. The scope's zoom clip animates `value`.
#include "platform/core/Core.h"

class CameraFieldOfView : public core::Component {
public:
    float value = 60;  // degrees, vertical

    static void Reflect(core::ClassBuilder<CameraFieldOfView>& c) {
        c.Field("value", &CameraFieldOfView::value);
    }
};
