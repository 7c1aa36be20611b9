#include "audio/VibrationManager.h"

#include <algorithm>

#include "audio/Vibration.h"

namespace {
constexpr float kMinInterval = 0.4f;  // seconds between the starts of two vibrations
constexpr float kSwingSpeed = 4;      // of the knob's way per second
}  // namespace

ARCHERY_CLASS(VibrationManager);

VibrationManager::ValueProperty VibrationManager::Value;

const bool VibrationManager::runStaticsReset_ = core::OnRunStart([] { time = 0; });

void VibrationManager::Reflect(core::ClassBuilder<VibrationManager>& c) {
    c.Field("_left", &VibrationManager::_left)
        .Field("_right", &VibrationManager::_right)
        .Field("_box", &VibrationManager::_box)
        .Field("img", &VibrationManager::img)
        .Method("Switch", &VibrationManager::Switch);
}

void VibrationManager::Request(int64_t milliseconds) {
    if (!Value) return;
    if (core::Time::unscaledTime < time + kMinInterval) return;
    time = core::Time::unscaledTime;
    Vibration::Create(milliseconds);
}

void VibrationManager::Switch() {
    Value = !Value;
    _targetVal = Value ? 1.0f : 0.0f;
}

void VibrationManager::Start() {
    if (_left) _l = _left->localPosition();
    if (_right) _r = _right->localPosition();
    _targetVal = Value ? 1.0f : 0.0f;
    _val = _targetVal;
    Place();
}

void VibrationManager::Update() {
    if (_val == _targetVal) return;
    const float step = kSwingSpeed * core::Time::unscaledDeltaTime;
    _val =
        _val < _targetVal ? std::min(_val + step, _targetVal) : std::max(_val - step, _targetVal);
    Place();
}

void VibrationManager::Place() {
    if (_box) _box->SetLocalPosition(core::Lerp(_l, _r, _val));
    if (img) img->color = core::Color{1, 1, 1, 1 - _val};
}
