/*
 * Start registers and hides the first instance; Create places it, resets its colour and shows it;
 * Update then moves and fades it until its life runs out.
 */
#include "economy/textUp.h"

#include "platform/render/Camera.h"

namespace {
constexpr float kRiseSpeed = 200;  // screen pixels per second
}

void textUp::Start() {
    if (me) return;
    txt = GetComponent<ui::Text>();
    me = this;
    gameObject().SetActive(false);
    init = true;
}

void textUp::Create(const core::Vector3& point) {
    const render::Camera* camera = render::Camera::main();
    transform().SetPosition(camera ? camera->WorldToScreenPoint(point) : point);
    // Both seconds and alpha: 0.25 s later it is 0.75 and the text stands 50 pixels higher.
    raise = 1;
    c = core::Color{1, 1, 1, 1};
    if (txt) txt->color = c;
    gameObject().SetActive(true);
}

void textUp::Update() {
    const float dt = core::Time::unscaledDeltaTime;
    raise -= dt;
    if (txt) txt->color = core::Color{c.r, c.g, c.b, raise};
    transform().Translate({0, kRiseSpeed * dt, 0}, core::Space::World);
    if (raise <= 0) gameObject().SetActive(false);
}

ARCHERY_CLASS(textUp);
