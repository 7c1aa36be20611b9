#include "gameplay/LevelSelection.h"

LevelSelection::CompletedLevelsProperty LevelSelection::CompletedLevels;

LevelSelection::CompletedLevelsProperty::operator int() const {
    return _completedLevels.Get();
}

LevelSelection::CompletedLevelsProperty& LevelSelection::CompletedLevelsProperty::operator=(
    int value) {
    if (_completedLevels.Get() < value) MaxLevels = value + 1;
    _completedLevels = value;
    return *this;
}

ARCHERY_CLASS(LevelSelection);
