/*
 * Activates the selected skin at the start; Take then begins a countdown that Update turns into a
 * rotation from the starting facing to the stage.
 */
#include "shooting/TakeAim.h"

#include "skins/Skins.h"

ARCHERY_CLASS(TakeAim);

void TakeAim::Start() {
    me = this;
    const int selected = CharacterSelection::selected;
    if (selected >= 0 && selected < static_cast<int>(allSkins.size())) {
        if (core::GameObject* skin = allSkins[static_cast<size_t>(selected)].Get())
            skin->SetActive(true);
    } else {
        core::LogWarning("TakeAim on '", core::ObjectPath(&gameObject()), "': no skin ", selected,
                         " among ", allSkins.size());
    }
    // Not quite -90: the bow arm then lines up with the view down the stage.
    target = core::EulerToQuat({0, -92.01f, 0});
    before = transform().rotation();
}

void TakeAim::Take() {
    time = kTurnTime;
    for (auto& animator : anims)
        if (animator) animator->SetTrigger("Stand");
}

void TakeAim::Update() {
    if (time <= 0) return;
    time -= core::Time::deltaTime;
    if (time > 0) {
        // The weight falls with the countdown, so the blend is written from target back to before:
        // with 0.1 s left it is 0.4, and 60% of the turn is done.
        transform().SetRotation(core::Slerp(target, before, time / kTurnTime));
    } else {
        time = 0;
        transform().SetRotation(target);
    }
}
