/*
 * Activates the listed objects, deactivates the play screen and then destroys the component so
 * that neither step repeats.
 */
#include "motion/EnableAnims.h"

#include "gameplay/Gameplay.h"

void EnableAnims::LateUpdate() {
    for (auto& object : allAnims)
        if (object) object->SetActive(true);
    if (GamePlayManager::me && GamePlayManager::me->playScreen)
        GamePlayManager::me->playScreen->SetActive(false);
    core::Destroy(this);
}

ARCHERY_CLASS(EnableAnims);
