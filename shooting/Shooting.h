#pragma once
// Aiming and shooting: the one header other subsystems include.
// Access points: TakeAim::me (the player character), TakeScope::me (the
// scope camera), StuckArrows::me (where shots ended); Arrow::Create starts a
// shot's flight.
#include "shooting/Arrow.h"
#include "shooting/BowHolder.h"
#include "shooting/BowLook.h"
#include "shooting/BowString.h"
#include "shooting/CameraFieldOfView.h"
#include "shooting/FollowTransform.h"
#include "shooting/PlayerInteraction.h"
#include "shooting/ScopeLensFit.h"
#include "shooting/StuckArrows.h"
#include "shooting/TakeAim.h"
#include "shooting/TakeScope.h"
