/*
 * Makes both handlers callable by name from scene buttons and passes the stored index on to the
 * screen; a tile with no screen set ignores the tap.
 */
#include "skins/SelectionTile.h"

#include "skins/CharacterSelection.h"

void SelectionTile::Reflect(core::ClassBuilder<SelectionTile>& c) {
    c.Field("screen", &SelectionTile::screen)
        .Field("index", &SelectionTile::index)
        .Method("SetIndex", &SelectionTile::SetIndex)
        .Method("SetMe", &SelectionTile::SetMe);
}

void SelectionTile::SetIndex() {
    if (screen) screen->SetIndex(index);
}

void SelectionTile::SetMe() {
    if (screen) screen->SetMe(index);
}

ARCHERY_CLASS(SelectionTile);
