#pragma once
// Slides the element in from the bottom: its top edge starts on the parent's bottom edge.
#include "ui/MoveBase.h"

class FromBottom : public MoveBase {
public:
    static void Reflect(core::ClassBuilder<FromBottom>& c) { c.Base<MoveBase>(); }

protected:
    void Init() override;
};
