#pragma once
// Removes its object as soon as a line edge is shown on the board.
#include "platform/core/Core.h"

class DestroyOnLine : public core::Component {
public:
    void Update() override;
};
