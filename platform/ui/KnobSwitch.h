#pragma once
// The look of an on/off switch: a knob that swings between two markers in
// 0.25 s of real time (also while the game is paused), an image fading as it
// goes to on. A derived class holds the value it stands for: it says whether
// that is on, and swings the knob when the value changes.
#include "platform/core/Core.h"
#include "platform/ui/Image.h"

namespace ui {

class KnobSwitch : public core::Component {
public:
    // ---- designer-set ----
    core::Ref<core::Transform> _left, _right;  // the knob's places when off and on
    core::Ref<core::Transform> _box;           // the knob
    core::Ref<Image> img;                      // white, opaque when off, invisible when on

    // ---- run time ----
    float _val = 0;  // the knob between _left (0) and _right (1)
    core::Vector3 _l{0, 0, 0}, _r{0, 0, 0};
    float _targetVal = 0;

    static void Reflect(core::ClassBuilder<KnobSwitch>& c);

    void Start() override;
    void Update() override;

protected:
    virtual bool IsOn() const = 0;
    void SwingTo(bool on) { _targetVal = on ? 1.0f : 0.0f; }

private:
    void Place();
};

}  // namespace ui
