#pragma once
// Keeps its object alive, and unique, across scene loads: the first copy
// stays with its state, a copy in a later scene removes itself. The coin
// pop-up lives on that object, so it outlasts a scene load it is open over.
#include "economy/Economy.h"
#include "platform/core/Core.h"

class MultiScene : public core::Component {
public:
    static inline core::Ref<MultiScene> me;

    core::Ref<ShowCoinReceived> scr;  // designer-set: the coin-received pop-up

    static void Reflect(core::ClassBuilder<MultiScene>& c) { c.Field("scr", &MultiScene::scr); }

    void Awake() override;
};
