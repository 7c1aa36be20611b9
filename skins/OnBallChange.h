#pragma once
// Shows the selected bow's picture on this object's image and/or sprite,
// and follows every later change of the selection.
#include "platform/core/Core.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

class OnBallChange : public core::Component {
public:
    void UpdateImage();

    static void Reflect(core::ClassBuilder<OnBallChange>& c) {
        c.Method("UpdateImage", &OnBallChange::UpdateImage);
    }

    void Start() override;
    void OnDestroy() override;

private:
    core::Ref<ui::Image> myImage;
    core::Ref<render::SpriteRenderer> mySprite;
    core::Subscription subscription_;
};
