/*
 * Slides an element between two points that a derived class computes from the world-space boxes
 * given here. Start calls Init once, and then activation or Play begins a slide. Update moves the
 * element and, after an optional pause, enables the next mover and fades out the next item.
 */
#include "ui/MoveBase.h"

#include "platform/ui/RectTransform.h"
#include "ui/ImageFadeOn.h"
#include "ui/SlideStep.h"

void MoveBase::Reflect(core::ClassBuilder<MoveBase>& c) {
    c.Field("inverse", &MoveBase::inverse)
        .Field("nextMove", &MoveBase::nextMove)
        .Field("nextItem", &MoveBase::nextItem)
        .Field("waitForNext", &MoveBase::waitForNext)
        .Field("playOnEnable", &MoveBase::playOnEnable)
        .Field("speed", &MoveBase::speed);
}

void MoveBase::Play(bool val) {
    inverse = val;
    StartSlide();
}

void MoveBase::OnEnable() {
    if (playOnEnable) StartSlide();
}

void MoveBase::Start() {
    // Must come before any placement, because Init in the derived movers reads the current
    // position as the rest point.
    Init();
    if (playOnEnable)
        StartSlide();
    else
        slide_step::Place(transform(), from);
}

void MoveBase::Update() {
    float dt = core::Time::unscaledDeltaTime;
    if (timerWait > 0) {
        // The pause is counted only after the slide has ended, so the two timers never run down
        // together.
        if (slide_step::CountDown(timerWait, dt)) StartFollowers();
        return;
    }
    if (dt >= slide_step::kLongFrame || timer <= 0) return;
    bool ended = slide_step::Advance(transform(), timer, dt * speed, inverse, from, to);
    if (ended && (nextMove || nextItem)) {
        // A negative pause counts as none, so the followers are never lost.
        if (waitForNext <= 0)
            StartFollowers();
        else
            timerWait = waitForNext;
    }
}

void MoveBase::StartSlide() {
    // Until Init has run both points are zero, and placing the element would lose its rest
    // position. A Play call made that early only records the direction.
    if (!init) return;
    if (nextMove) nextMove->SetEnabled(false);
    // Restarting during the pause cancels the pending start of the followers.
    timerWait = 0;
    slide_step::Place(transform(), inverse ? to : from);
    timer = 1;
}

void MoveBase::StartFollowers() {
    if (nextMove) nextMove->SetEnabled(true);
    if (nextItem) nextItem->FadeOut();
}

MoveBase::Box MoveBase::BoxOf(const core::Vector3 corners[4]) {
    // Corners: bottom-left, top-left, top-right, bottom-right.
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

MoveBase::Box MoveBase::OwnBox() const {
    core::Vector3 corners[4];
    ui::RectTransform::Of(gameObject()).GetWorldCorners(corners);
    return BoxOf(corners);
}

MoveBase::Box MoveBase::ParentBox() const {
    core::Transform* parent = transform().parent();
    auto* rect = parent ? parent->gameObject().GetComponent<ui::RectTransform>() : nullptr;
    // Without a parent rectangle the screen stands in, with its origin at the bottom left.
    if (!rect)
        return {0, 0, static_cast<float>(core::Screen::width),
                static_cast<float>(core::Screen::height)};
    core::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return BoxOf(corners);
}

core::Vector2 MoveBase::RestPoint() const {
    // World coordinates, like the boxes, so differences between box edges can be added to this
    // point directly.
    core::Vector3 p = transform().position();
    return {p.x, p.y};
}
