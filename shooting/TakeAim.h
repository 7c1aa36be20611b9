#pragma once
// The player character: shows the selected skin and, on the first touch of a
// level, plays the stand-up while turning to face the stage.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"

class TakeAim : public core::Component {
public:
    static inline core::Ref<TakeAim> me;  // its transform is the character

    std::vector<core::Ref<anim::Animator>> anims;  // the character's and the bow's
    std::vector<core::Ref<core::GameObject>>
        allSkins;  // one per skin, indexed like the skin selection

    // Stands up and turns to the stage within 0.25 s of scaled time.
    void Take();

    static void Reflect(core::ClassBuilder<TakeAim>& c) {
        c.Field("anims", &TakeAim::anims)
            .Field("allSkins", &TakeAim::allSkins)
            .Method("Take", &TakeAim::Take);
    }

    void Start() override;
    void Update() override;

private:
    static constexpr float kTurnTime = 0.25f;
    core::Quaternion target{1, 0, 0, 0};  // the stage facing
    core::Quaternion before{1, 0, 0, 0};  // the facing at the first frame
    float time = 0;                       // turn countdown; 0: not turning
};
