#pragma once
// Hittable objects and damage: the one header other subsystems include.
// Access points: KillEffectMaster::me (the banners of the play scene),
// ParticleSpark::me (sparks on hard props). Every hit goes through
// DynamicObject::ApplyHit, found on the scene object of the collider hit.
#include "targets/Balloon.h"
#include "targets/BodyPart.h"
#include "targets/Bomb.h"
#include "targets/BombEffect.h"
#include "targets/BreakableDynamicObject.h"
#include "targets/CustomParticles.h"
#include "targets/DestroyOnHit.h"
#include "targets/DestroyOnLine.h"
#include "targets/DynamicObject.h"
#include "targets/EnemyBody.h"
#include "targets/EnemyRagDoll.h"
#include "targets/HardDynamicObject.h"
#include "targets/KillEffect.h"
#include "targets/KillEffectMaster.h"
#include "targets/ParticleSpark.h"
#include "targets/Proxy.h"
#include "targets/SupportWatch.h"
