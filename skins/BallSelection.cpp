#include "skins/BallSelection.h"

#include <string>

BallSelection::SelectedProperty BallSelection::selected;

BallSelection::SelectedProperty::operator int() const {
    return _selected.Get();
}

BallSelection::SelectedProperty& BallSelection::SelectedProperty::operator=(int value) {
    _selected.Set(value);
    onChange.Invoke();
    return *this;
}

std::string BallSelection::PicturePath(int bow) {
    return "Balls/ball" + std::to_string(bow + 1);
}

ARCHERY_CLASS(BallSelection);
