/*
 * Keeps a blast prepared from the start and swaps the bomb for it on the first hit.
 */
#include "targets/Bomb.h"

#include "audio/Audio.h"

void Bomb::Reflect(core::ClassBuilder<Bomb>& c) {
    c.Base<DynamicObject>()
        .Field("effectScale", &Bomb::effectScale)
        .Field("myObject", &Bomb::myObject);
}

void Bomb::Start() {
    // ApplyHit calls this again, so the check keeps an already prepared blast.
    if (!g) g = PrepareInstance(myObject);
}

void Bomb::ApplyHit(const core::Vector3&, core::Transform*, HitType, const core::Vector3&) {
    if (isDestroyed) return;
    isDestroyed = true;
    if (AudioManager::me) AudioManager::me->Blast();
    Start();  // a bomb hit before its first frame still has its blast
    PlaceInstance(g.Get());
    // A BombEffect on the blast takes twice this scale as its radius: effectScale 3 reaches 6
    // units.
    if (g) g->transform().SetLocalScale({effectScale, effectScale, effectScale});
    core::Destroy(&gameObject());
}

ARCHERY_CLASS(Bomb);
