#pragma once
// Slides the element in from the top: its bottom edge starts on the parent's top edge.
#include "ui/MoveBase.h"

class FromTop : public MoveBase {
public:
    static void Reflect(core::ClassBuilder<FromTop>& c) { c.Base<MoveBase>(); }

protected:
    void Init() override;
};
