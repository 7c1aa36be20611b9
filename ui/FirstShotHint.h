#pragma once
// The first level's reminder of how to shoot: shown from the start of play
// until the first arrow leaves the bow, and never on a later level.
#include "platform/core/Core.h"

class FirstShotHint : public core::Component {
public:
    void OnEnable() override;
    void Update() override;

private:
    int arrowsAtStart_ = 0;
};
