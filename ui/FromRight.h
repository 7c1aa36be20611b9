#pragma once
// Slides the element in from the right: its left edge starts on the parent's right edge.
#include "ui/MoveBase.h"

class FromRight : public MoveBase {
public:
    static void Reflect(core::ClassBuilder<FromRight>& c) { c.Base<MoveBase>(); }

protected:
    void Init() override;
};
