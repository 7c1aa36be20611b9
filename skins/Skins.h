#pragma once
// Skins and bows: the one header other subsystems include.
// Access points: CharacterSelection::selected, ::HasUnlocked(), ::UnlockedByLevel();
// BallSelection::selected (the selected bow) and ::onChange.
#include "skins/BallSelection.h"
#include "skins/CharacterSelection.h"
#include "skins/OnBallChange.h"
#include "skins/SelectionTile.h"
#include "skins/ShowBaw.h"
