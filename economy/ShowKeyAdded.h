#pragma once
// A key flying from a point of the 3D world to the slot of the key display
// that the new key will fill.
#include "economy/RewardFlight.h"

class ShowKeyAdded : public RewardFlight {
public:
    ShowKeyAdded() : RewardFlight(10) {}  // picture 0 arrives after 2 s

    // `point` is a world point, seen through the main camera. Called before the
    // key count rises; without a key display on screen there is nowhere to fly.
    static void Show(const core::Vector3& point);
    static ShowKeyAdded* me();

    static void Reflect(core::ClassBuilder<ShowKeyAdded>& c) { c.Base<RewardFlight>(); }

private:
    static inline core::Ref<ShowKeyAdded> _me;
};
