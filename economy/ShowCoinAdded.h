#pragma once
// Coins flying between two user-interface points, one flight per scene.
#include "economy/RewardFlight.h"

class ShowCoinAdded : public RewardFlight {
public:
    ShowCoinAdded() : RewardFlight(5) {}  // picture 0 arrives after 1 s

    // Both points in screen pixels (world positions of user-interface objects); z is carried along.
    static void Show(const core::Vector3& from, const core::Vector3& to);
    // The live instance, looked up again once the cached one is gone; null when the scene has none.
    static ShowCoinAdded* me();

    static void Reflect(core::ClassBuilder<ShowCoinAdded>& c) { c.Base<RewardFlight>(); }

private:
    static inline core::Ref<ShowCoinAdded> _me;
};
