/*
 * Stores the completed count; a growing count also sets MaxLevels.
 */
#include "gameplay/LevelSelection.h"

LevelSelection::CompletedLevelsProperty LevelSelection::CompletedLevels;

void LevelSelection::Completed::Set(int value) {
    // Must read the old count before it is overwritten: going from 4 to 5 sets MaxLevels to 6.
    if (_completedLevels.Get() < value) MaxLevels = value + 1;
    _completedLevels = value;
}

ARCHERY_CLASS(LevelSelection);
