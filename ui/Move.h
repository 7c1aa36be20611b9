#pragma once
// The plain mover protocol: slides in at every activation at a fixed two
// slides per second and can start one follower. A derived mover supplies the
// start and rest points.
#include "platform/core/Core.h"

class Move : public core::Component {
public:
    // ---- designer-set ----
    bool inverse = false;      // slide out instead of in
    core::Ref<Move> nextMove;  // started when this slide ends; kept disabled while it runs
    float waitForNext = 0;     // seconds between the end of the slide and the follower

    static void Reflect(core::ClassBuilder<Move>& c);

    void OnEnable() override;
    void Start() override;
    void Update() override;

protected:
    // Computes `from` and `to` and sets `init`.
    virtual void Init() = 0;

    bool init = false;
    core::Vector2 from{0, 0};  // start point
    core::Vector2 to{0, 0};    // rest point

private:
    static constexpr float kSpeed = 2;  // slides per second
    void StartSlide();

    float timer = 0;
    float timerWait = 0;
};
