#pragma once
// The count-up label of a reward about to be paid ("+20" on the win panel):
// it counts to its target in five steps 0.2 s apart with the coin sound on
// each, then sends the coins flying from itself to the coin counter. Any
// other active label below it (a shadow copy) shows the same text.
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class AnimateCurrency : public core::Component {
public:
    // Starts counting from the number shown up to `newTarget`.
    void SetTarget(int newTarget);

    int target = 0;
    std::vector<core::Ref<ui::Text>> childs;  // gathered again at the first frame

    static void Reflect(core::ClassBuilder<AnimateCurrency>& c) {
        c.Field("target", &AnimateCurrency::target).Field("childs", &AnimateCurrency::childs);
    }

    void Start() override;
    void Update() override;

private:
    void ShowCurrent();
    void StartFlight();

    core::Ref<ui::Text> txt;
    int current = 0;
    float startTime = 0.5f;  // the panel settles before any counting
    core::Vector3 defaultScale{1, 1, 1};
    bool updateText = false;
    float loadTime = 0;
    int diff = 0;
    int count = 0;
};
