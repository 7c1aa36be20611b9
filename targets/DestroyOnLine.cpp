/*
 * Polls the shared Edge::edges every frame and destroys its object once that list is non-empty.
 */
#include "targets/DestroyOnLine.h"

#include "ui/UiMotion.h"

void DestroyOnLine::Update() {
    if (!Edge::edges.empty()) core::Destroy(&gameObject());
}

ARCHERY_CLASS(DestroyOnLine);
