#pragma once
// A marker the stage tools put on a character while its route is built; it
// has no fields and does nothing while the game runs.
#include "platform/core/Core.h"

class EnemyMovesBuilder : public core::Component {};
