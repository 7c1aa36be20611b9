#pragma once
// The base of everything in a stage that reacts to a hit. A prop settles for
// half a second, then freezes in place (kinematic) if it touched something,
// so a stack stays exactly where the designer put it; impacts, a trigger
// named "MakeDynamic", the loss of a support or a hit wake it again. Only an
// object frozen on other props has a physics step (a SupportWatch).
// Every hit (arrow, collision, blast) arrives through ApplyHit.
#include <cstdint>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

class DynamicObject : public core::Component {
public:
    enum class HitType : int32_t {
        Bullet = 0,   // a direct arrow hit
        Dynamic = 1,  // a collision with another object
        Blast = 2,    // a bomb blast
    };

    // Whether the object can still take a hit (not destroyed, not dead).
    virtual bool active() = 0;
    // A hit at world `point`; `myTransform` is the transform of the collider
    // that was hit; `force` is a world-space push the subclass interprets.
    virtual void ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                          const core::Vector3& force) = 0;

    bool isInit = false;                             // has stabilised
    std::vector<core::Ref<core::Collider>> initial;  // touched while settling; never wake it later
    bool alwaysAlive = false;                        // never stabilises, stays simulated
    bool checkCollision = true;                      // simulated (awake); false while frozen

    static void Reflect(core::ClassBuilder<DynamicObject>& c);

    void Awake() override;
    void OnCollisionEnter(const core::Collision& collision) override;
    void OnTriggerEnter(core::Collider& other) override;
    // The physics step of a frozen object, run by its SupportWatch: wakes it
    // once a support is destroyed or free. False once it is free.
    bool CheckSupports();

    // Loudness of an impact of squared speed s (> 3): 0.2 to 1.
    static float ImpactAmount(float s);

protected:
    // Makes a stabilised object simulated and keeps one that has not kinematic.
    void WakeStep();
    // Simulated again after being frozen.
    void Wake();
    // The debris or blast of a prop: made from its template, waiting inactive.
    core::GameObject* PrepareInstance(const core::TemplateRef& prefab);
    // Puts that instance where this object is and shows it.
    void PlaceInstance(core::GameObject* instance);

    core::Ref<core::Rigidbody> body;

private:
    void Stable();

    core::Vector3 angle{0, 0, 0};
    core::Vector3 pos{0, 0, 0};
    std::vector<core::Ref<DynamicObject>> connectedDynamics;  // supports found while settling
    bool isBreakable = false;
    bool isLightWeight = false;
};
