#pragma once
// Enemy routes, moving props, rigs, proximity sounds and pose snapshots: the
// one header other subsystems include. Access points:
//   ZombieSound::zombieCount   zombies alive in the level
//   DroneSound::droneCount     balloons and drones left in the level
//   EnemyMovment::hasBomb      the character carries a bomb
#include "motion/CarriedBodies.h"
#include "motion/CopyChilds.h"
#include "motion/CopyTransform.h"
#include "motion/CustumRig.h"
#include "motion/DroneSound.h"
#include "motion/EnableAnims.h"
#include "motion/EnemyMovesBuilder.h"
#include "motion/EnemyMovment.h"
#include "motion/FollowTarget.h"
#include "motion/PingPongMover.h"
#include "motion/PoseSnapshot.h"
#include "motion/RotateEntity.h"
#include "motion/RotateFan.h"
#include "motion/Translate.h"
#include "motion/ZombieSound.h"
