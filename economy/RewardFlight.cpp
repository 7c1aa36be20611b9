/*
 * Moves a set of pictures along two straight legs, from a scattered start through a scattered
 * midpoint to one shared end point. StartFlight draws the points, shows the pictures and zeroes
 * their progress. Update then advances each progress value toward 1, places the picture by it and
 * hides the picture on arrival.
 */
#include "economy/RewardFlight.h"

namespace {
constexpr int kStartScatter = 20;    // start points lie within +-20 pixels of the start
constexpr int kHalfwayScatter = 50;  // halfway points within +-50 pixels of the middle
}  // namespace

void RewardFlight::StartFlight(const core::Vector3& from, const core::Vector3& to) {
    const size_t n = allParticle.size();
    allDest.assign(n, {0, 0, 0});
    allOrigin.assign(n, {0, 0, 0});
    target = to;
    const core::Vector3 halfway = from + (to - from) * 0.5f;
    for (size_t k = 0; k < n; ++k) {
        const float a = static_cast<float>(core::Random::Range(-kStartScatter, kStartScatter));
        const float b = static_cast<float>(core::Random::Range(-kStartScatter, kStartScatter));
        const float c = static_cast<float>(core::Random::Range(-kHalfwayScatter, kHalfwayScatter));
        const float d = static_cast<float>(core::Random::Range(-kHalfwayScatter, kHalfwayScatter));
        allOrigin[k] = from + core::Vector3{a, b, 0};
        allDest[k] = halfway + core::Vector3{c, d, 0};
        if (core::Transform* picture = allParticle[k].Get()) {
            picture->gameObject().SetActive(true);
            picture->SetPosition(allOrigin[k]);
        }
    }
    allValues.assign(n, 0);
    play = true;
}

void RewardFlight::Update() {
    if (!play) return;
    const float dt = core::Time::unscaledDeltaTime;
    for (size_t i = 0; i < allValues.size(); ++i) {
        float& value = allValues[i];
        if (value < 1) {
            // With a slowness of 10, picture 0 gains 0.5 per second and takes 2 s, while picture 5
            // gains 1 per second and takes 1 s.
            value += (static_cast<float>(i) + 5) / slowness_ * dt;
            core::Transform* picture = allParticle[i].Get();
            // Progress has already advanced, so an empty slot 0 still brings the flight to its
            // end.
            if (!picture) continue;
            if (value >= 1) {
                picture->gameObject().SetActive(false);
            } else if (value < 0.5f) {
                picture->SetPosition(core::Lerp(allOrigin[i], allDest[i], 2 * value));
            } else {
                // Progress 0.5 to 1 is stretched to 0 to 1 for the second leg: at 0.75 the picture
                // is halfway from its midpoint to the target.
                picture->SetPosition(core::Lerp(allDest[i], target, 2 * (value - 0.5f)));
            }
        } else if (i == 0) {
            play = false;
        }
    }
}
