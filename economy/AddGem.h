#pragma once
// A button that adds a key; the click that makes three keys opens the chest
// scene 0.2 s later.
#include "platform/core/Core.h"

class AddGem : public core::Component {
public:
    void Start() override;
    void Update() override;

private:
    void Add();

    float timer = 0;  // seconds until the chest check, on scaled time
};
