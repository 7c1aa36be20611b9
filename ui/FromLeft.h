#pragma once
// Slides the element in from the left: its right edge starts on the parent's left edge.
#include "ui/MoveBase.h"

class FromLeft : public MoveBase {
public:
    static void Reflect(core::ClassBuilder<FromLeft>& c) { c.Base<MoveBase>(); }

protected:
    void Init() override;
};
