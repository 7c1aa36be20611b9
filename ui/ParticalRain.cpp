/*
 * Each frame moves the pieces down by hand, and one timer, myDelay, pays for either a recycled
 * piece or a new one, so at most one of the two happens per frame. The loop over the pool goes
 * first; Spawn gets the turn only when no piece had fallen out and a slot is left.
 */
#include "ui/ParticalRain.h"

#include "platform/ui/Accessibility.h"

ARCHERY_CLASS(ParticalRain);

void ParticalRain::Reflect(core::ClassBuilder<ParticalRain>& c) {
    c.Field("rain", &ParticalRain::rain)
        .Field("delay", &ParticalRain::delay)
        .Field("speed", &ParticalRain::speed)
        .Field("max", &ParticalRain::max)
        .Field("maxX", &ParticalRain::maxX);
}

void ParticalRain::Awake() {
    if (rain.size() < kTemplatesInTurn)
        core::LogError(core::ObjectPath(&gameObject()), ": ParticalRain.rain needs ",
                       kTemplatesInTurn, " piece templates, has ", rain.size());
}

void ParticalRain::Update() {
    if (ui::Accessibility::ReducedMotion()) return;  // no rain: nothing is spawned
    float dt = core::Time::unscaledDeltaTime;
    myDelay += dt;
    bool due = myDelay >= delay;
    for (int32_t i = 0; i < count; ++i) {
        core::Transform* p = mayParticles[i].Get();
        if (!p) continue;
        core::Vector3 at = p->localPosition();
        at.y -= speed * dt;
        // A piece that fell out takes the place of the new one.
        if (due && at.y < -max) {
            // Adding the full height instead of setting max keeps the overshoot: with max 500, a
            // piece at -503 returns at 497.
            at.y += 2 * max;
            myDelay = 0;
            due = false;
        }
        p->SetLocalPosition(at);
    }
    if (due && count < kPoolSize) Spawn();
}

void ParticalRain::Spawn() {
    myDelay = 0;
    // With fewer templates than the turn needs (reported at creation), those there are take turns.
    const core::Template* piece =
        rain.empty() ? nullptr : rain[static_cast<size_t>(index) % rain.size()].Get();
    // The turn advances even past an empty entry, which then costs one delay without blocking the
    // rest. With two templates the order is 0, 1, 0, 0, 1, 0.
    index = (index + 1) % kTemplatesInTurn;
    if (!piece) return;
    core::GameObject* made = core::Assets::Instantiate(piece, &transform());
    if (!made) return;
    core::Transform& t = made->transform();
    t.SetLocalPosition({core::Random::Range(-max, maxX), max, 0});
    t.SetEulerAngles({0, 0, static_cast<float>(core::Random::Range(0, 360))});
    mayParticles[count] = &t;
    ++count;
}
