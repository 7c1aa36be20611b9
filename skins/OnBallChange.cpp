#include "skins/OnBallChange.h"

#include "skins/BallSelection.h"

void OnBallChange::Start() {
    myImage = GetComponent<ui::Image>();
    mySprite = GetComponent<render::SpriteRenderer>();
    UpdateImage();
    core::Ref<OnBallChange> self = this;
    subscription_ = BallSelection::onChange.Subscribe([self] {
        if (self) self->UpdateImage();
    });
}

void OnBallChange::UpdateImage() {
    const std::string picture = BallSelection::PicturePath(BallSelection::selected);
    // A fresh reference each time: the picture is looked up anew, not taken from the old cache.
    if (myImage) myImage->sprite = ui::SpriteRef(picture);
    if (mySprite) mySprite->SetSprite(picture);
}

void OnBallChange::OnDestroy() {
    subscription_.Reset();
}

ARCHERY_CLASS(OnBallChange);
