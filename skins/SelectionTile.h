#pragma once
// One skin or bow tile of the selection screen. A button's scene call names
// a method but passes no value, so the tile carries its index and hands it
// on: "SetIndex" selects skin `index`, "SetMe" bow `index`.
#include <cstdint>

#include "platform/core/Core.h"

class CharacterSelection;

class SelectionTile : public core::Component {
public:
    core::Ref<CharacterSelection> screen;
    int32_t index = 0;

    void SetIndex();
    void SetMe();

    static void Reflect(core::ClassBuilder<SelectionTile>& c);
};
