/*
 * Stores the chosen bow before raising the change event, so a listener reading it gets the new
 * value.
 */
#include "skins/BallSelection.h"

#include <string>

BallSelection::SelectedProperty BallSelection::selected;

void BallSelection::Selected::Set(int value) {
    _selected.Set(value);
    onChange.Invoke();
}

std::string BallSelection::PicturePath(int bow) {
    return "Balls/ball" + std::to_string(bow + 1);
}

ARCHERY_CLASS(BallSelection);
