/*
 * Plays a sideways shake as a countdown through a table of swings. Create arms the highest state,
 * Update moves the offset to each bound and steps the state down, and a touch ends it early. Each
 * places the object relative to the position read in Awake.
 */
#include "ui/Attansion.h"

#include "platform/ui/Accessibility.h"

ARCHERY_CLASS(Attansion);

namespace {
// Per state, the direction of the swing and its bound as a fraction of the displacement.
struct Swing {
    float sign, bound;
};
// Indexed by state and played from the last entry down; entry 0 only keeps the indices aligned,
// since Update returns at state 0.
constexpr Swing kSwings[] = {{0, 0}, {-1, 0}, {1, 0.3f}, {-1, -0.6f}, {1, 0.8f}, {-1, -1}};
constexpr int32_t kFirstSwing = 5;
}  // namespace

void Attansion::Reflect(core::ClassBuilder<Attansion>& c) {
    c.Field("displacement", &Attansion::displacement)
        .Field("speed", &Attansion::speed)
        .Method("Create", &Attansion::Create);
}

void Attansion::Create() {
    if (ui::Accessibility::ReducedMotion()) return;  // no shake
    offset = 0;
    state = kFirstSwing;
    transform().SetLocalPosition(localPos);
}

void Attansion::Awake() {
    localPos = transform().localPosition();
}

void Attansion::OnPointerDown(const core::PointerEventData&) {
    transform().SetLocalPosition(localPos);
    state = 0;
}

void Attansion::Update() {
    if (state <= 0 || state > kFirstSwing) return;
    const Swing& swing = kSwings[state];
    // A displacement of 100 gives the bounds -100, 80, -60, 30 and 0 in turn.
    float bound = swing.bound * static_cast<float>(displacement);
    bool running = swing.sign < 0 ? offset > bound : offset < bound;
    if (!running) return;
    offset += swing.sign * static_cast<float>(speed) * core::Time::unscaledDeltaTime;
    if (swing.sign < 0 ? offset <= bound : offset >= bound) {
        // Landing exactly on the bound drops the overshoot, so a slow frame cannot widen the
        // swing.
        offset = bound;
        --state;
    }
    transform().SetLocalPosition(localPos + core::Vector3(offset, 0, 0));
}
