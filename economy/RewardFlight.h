#pragma once
// The flight both reward effects share: a handful of pictures burst from a
// start point to scattered points halfway along and then converge on the
// end point, picture i faster than picture 0, so the flight ends once
// picture 0 has arrived. Points are in screen pixels (the pictures live on a
// canvas drawn over the screen); time is unscaled, so a frozen world does not
// hold the flight.
#include <vector>

#include "platform/core/Core.h"

class RewardFlight : public core::Component {
public:
    std::vector<core::Ref<core::Transform>> allParticle;  // designer-set, hidden until a flight

    bool playing() const { return play; }
    // Where the pictures end.
    const core::Vector3& endPoint() const { return target; }

    static void Reflect(core::ClassBuilder<RewardFlight>& c) {
        c.Field("allParticle", &RewardFlight::allParticle);
    }

    void Update() override;

protected:
    // Picture i moves (i + 5) / slowness of the way per second.
    explicit RewardFlight(float slowness) : slowness_(slowness) {}

    // Replaces any flight under way and restarts every picture.
    void StartFlight(const core::Vector3& from, const core::Vector3& to);

private:
    std::vector<float> allValues;
    std::vector<core::Vector3> allDest;
    std::vector<core::Vector3> allOrigin;
    core::Vector3 target{0, 0, 0};
    bool play = false;
    float slowness_;
};
