#pragma once
// A text that rises 200 screen pixels per second from the screen point of a
// world point while it fades out over 1 s. The first instance registers
// itself and hides until asked.
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class textUp : public core::Component {
public:
    static inline core::Ref<textUp> me;

    void Create(const core::Vector3& point);

    void Start() override;
    void Update() override;

private:
    bool init = false;
    core::Color c{1, 1, 1, 1};
    core::Ref<ui::Text> txt;
    float raise = 0;  // life left, also the label's alpha
};
