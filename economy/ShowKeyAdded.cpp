/*
 * Picks the slot from the current key count, turns the world point into screen pixels and hands
 * both ends to the inherited StartFlight. Without a flight object, key display or slot the call
 * does nothing.
 */
#include "economy/ShowKeyAdded.h"

#include <algorithm>

#include "economy/GemsManager.h"
#include "platform/render/Camera.h"

void ShowKeyAdded::Show(const core::Vector3& point) {
    ShowKeyAdded* flight = me();
    auto* display = core::GameObject::FindObjectOfType<GemsManager>();
    if (!flight || !display) return;
    // With no keys held the target is slot 0; the last slot is the upper limit.
    const size_t slot = static_cast<size_t>(
        std::min(GemsManager::kMaxKeys - 1, static_cast<int>(GemsManager::Value)));
    if (slot >= display->allKeys.size() || !display->allKeys[slot]) return;
    const render::Camera* camera = render::Camera::main();
    const core::Vector3 from = camera ? camera->WorldToScreenPoint(point) : point;
    flight->StartFlight(from, display->allKeys[slot]->transform().position());
}

ShowKeyAdded* ShowKeyAdded::me() {
    if (!_me) _me = core::GameObject::FindObjectOfType<ShowKeyAdded>();
    return _me.Get();
}

ARCHERY_CLASS(ShowKeyAdded);
