#pragma once
// Slides a user-interface element into place from beyond an edge of its
// parent's rectangle. Where the scene lays the element out is where it comes
// to rest; each concrete mover works out the start point for its side. When
// a slide ends it can start the next mover and a fade, after a pause. Runs on
// unscaled time, so it also plays on the frozen home screen.
#include "platform/core/Core.h"

class ImageFadeOn;

class MoveBase : public core::Component {
public:
    // ---- designer-set ----
    bool inverse = false;             // slide out (rest point to start point) instead of in
    core::Ref<MoveBase> nextMove;     // started when this slide ends; kept disabled while it runs
    core::Ref<ImageFadeOn> nextItem;  // faded out when this slide ends
    float waitForNext = 0;            // seconds between the end of the slide and the followers
    bool playOnEnable = true;         // slide in at every activation
    float speed = 2;                  // slides per second

    // Slides out (true) or in (false) from where the slide begins.
    void Play(bool val);

    static void Reflect(core::ClassBuilder<MoveBase>& c);

    void OnEnable() override;
    void Start() override;
    void Update() override;

protected:
    // Computes `from` and `to` and sets `init`.
    virtual void Init() = 0;

    // World edges of a rectangle, for the start points.
    struct Box {
        float left, bottom, right, top;
    };
    Box OwnBox() const;
    // The parent's rectangle; the screen when the parent has none.
    Box ParentBox() const;
    core::Vector2 RestPoint() const;

    bool init = false;
    core::Vector2 from{0, 0};  // start point, outside the parent
    core::Vector2 to{0, 0};    // rest point: the element's position at its first frame

private:
    static Box BoxOf(const core::Vector3 corners[4]);
    void StartSlide();
    void StartFollowers();

    float timer = 0;      // 1 down to 0 over a slide
    float timerWait = 0;  // pause before the followers
};
