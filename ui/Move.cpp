/*
 * Runs one slide, then an optional pause, then enables the follower. Activation and Start both go
 * through StartSlide, which ignores calls until Init has supplied the end points.
 */
#include "ui/Move.h"

#include "ui/SlideStep.h"

void Move::Reflect(core::ClassBuilder<Move>& c) {
    c.Field("inverse", &Move::inverse)
        .Field("nextMove", &Move::nextMove)
        .Field("waitForNext", &Move::waitForNext);
}

void Move::OnEnable() {
    StartSlide();
}

void Move::Start() {
    Init();
    StartSlide();
}

void Move::Update() {
    float dt = core::Time::unscaledDeltaTime;
    if (timerWait > 0) {
        if (slide_step::CountDown(timerWait, dt) && nextMove) nextMove->SetEnabled(true);
        return;
    }
    // A long frame is skipped whole, so a loading hitch does not swallow the slide.
    if (dt >= slide_step::kLongFrame || timer <= 0) return;
    bool ended = slide_step::Advance(transform(), timer, dt * kSpeed, inverse, from, to);
    if (ended && nextMove) {
        if (waitForNext <= 0)
            nextMove->SetEnabled(true);
        else
            timerWait = waitForNext;
    }
}

void Move::StartSlide() {
    if (!init) return;
    // The follower must be off first, so that enabling it later counts as a new activation and
    // starts its slide.
    if (nextMove) nextMove->SetEnabled(false);
    timerWait = 0;
    slide_step::Place(transform(), inverse ? to : from);
    timer = 1;
}
