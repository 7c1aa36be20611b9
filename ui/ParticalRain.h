#pragma once
// Decorative pieces (confetti) raining down through a rectangle of this
// object's local space: one new piece per `delay` up to a pool of 100, then
// the pieces that fell out are recycled to the top, one per `delay`. Runs on
// unscaled time, so it rains on paused and frozen screens too.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Core.h"

class ParticalRain : public core::Component {
public:
    static constexpr int32_t kPoolSize = 100;

    // ---- designer-set ----
    std::vector<core::TemplateRef> rain;  // piece templates, used in turn; three are used
    float delay = 0.1f;                   // seconds between two new pieces
    float speed = 100;                    // falling speed, local units per second
    float max = 0;   // half height of the area, and the left end of the start x range
    float maxX = 0;  // the right end of the start x range

    int32_t pieceCount() const { return count; }
    core::Transform* piece(int32_t i) const {
        return i >= 0 && i < count ? mayParticles[i].Get() : nullptr;
    }

    static void Reflect(core::ClassBuilder<ParticalRain>& c);

    void Awake() override;
    void Update() override;

private:
    static constexpr int32_t kTemplatesInTurn = 3;
    void Spawn();

    float myDelay = 0;  // since the last new or recycled piece
    std::array<core::Ref<core::Transform>, kPoolSize> mayParticles;  // in creation order
    int32_t index = 0;                                               // the template to use next
    int32_t count = 0;                                               // pieces created so far
};
