#pragma once
// Puts the board of the selected skin under this object at the first frame,
// named "Board".
#include <string>

#include "platform/core/Core.h"

class LoadStage : public core::Component {
public:
    // "Boards/1" for skin 0.
    static std::string BoardPath(int skin);

    void Start() override;
};
