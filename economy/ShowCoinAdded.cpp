/*
 * Starts the coin flight on the scene's cached instance; in a scene without one, Show does
 * nothing.
 */
#include "economy/ShowCoinAdded.h"

void ShowCoinAdded::Show(const core::Vector3& from, const core::Vector3& to) {
    if (ShowCoinAdded* flight = me()) flight->StartFlight(from, to);
}

ShowCoinAdded* ShowCoinAdded::me() {
    if (!_me) _me = core::GameObject::FindObjectOfType<ShowCoinAdded>();
    return _me.Get();
}

ARCHERY_CLASS(ShowCoinAdded);
