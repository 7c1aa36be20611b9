#include "economy/GemsManager.h"

#include <algorithm>

namespace {
constexpr float kGemPulseSpeed = 1.0f;  // half the coin counter's: keys are fewer and weightier
}  // namespace

GemsManager::ValueProperty GemsManager::Value;

void GemsManager::Keys::Set(int value) {
    _value.Set(std::clamp(value, 0, kMaxKeys));
}

// Keys have no hold and no sound of their own.
GemsManager::GemsManager() : CountDisplay(_value, kGemPulseSpeed) {}

void GemsManager::Step() {
    const int value = Value;
    const int half = (value - current) / 2;
    if (current < value) {
        current += std::max(half, 1);
    } else if (current > value) {
        current += std::min(half, -1);
    }
}

void GemsManager::Show() {
    for (size_t i = 0; i < allKeys.size() && i < static_cast<size_t>(kMaxKeys); ++i)
        if (allKeys[i]) allKeys[i]->SetActive(static_cast<int>(i) < current);
}

ARCHERY_CLASS(GemsManager);
