/*
 * Moves _val at a steady rate towards the target set by SwingTo, and derives the knob's position
 * and the image's alpha from it. Start jumps to the current state without a swing.
 */
#include "platform/ui/KnobSwitch.h"

#include <algorithm>

namespace ui {
namespace {
constexpr float kSwingSpeed = 4;  // of the knob's way per second
}  // namespace

void KnobSwitch::Reflect(core::ClassBuilder<KnobSwitch>& c) {
    c.Field("_left", &KnobSwitch::_left)
        .Field("_right", &KnobSwitch::_right)
        .Field("_box", &KnobSwitch::_box)
        .Field("img", &KnobSwitch::img);
}

void KnobSwitch::Start() {
    if (_left) _l = _left->localPosition();
    if (_right) _r = _right->localPosition();
    SwingTo(IsOn());
    _val = _targetVal;
    Place();
}

void KnobSwitch::Update() {
    if (_val == _targetVal) return;
    const float step = kSwingSpeed * core::Time::unscaledDeltaTime;
    // Stopping exactly at the target lets the equality test above end the swing: steps of 0.4 give
    // 0.4, 0.8, 1.
    _val =
        _val < _targetVal ? std::min(_val + step, _targetVal) : std::max(_val - step, _targetVal);
    Place();
}

void KnobSwitch::Place() {
    if (_box) _box->SetLocalPosition(core::Lerp(_l, _r, _val));
    if (img) img->color = core::Color{1, 1, 1, 1 - _val};
}

}  // namespace ui
