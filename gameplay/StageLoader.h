#pragma once
// Puts the current level's stage (its enemies, civilians, props and scenery)
// into the play scene at the first frame. With every level done there is no
// stage: the play area is hidden instead.
#include <string>

#include "platform/core/Core.h"

class StageLoader : public core::Component {
public:
    // "Stages/Stage7"; levels beyond the first hundred live in "StagesAdvance".
    static std::string StagePath(int level);

    void Start() override;
};
