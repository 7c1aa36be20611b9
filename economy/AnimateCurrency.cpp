/*
 * Counts a reward label up to its target in timed steps on unscaled time. SetTarget only arms the
 * count; Update first lets the opening pause run out, then at each interval advances the number,
 * plays the coin sound and refreshes the labels. Reaching the target launches the coin pictures
 * toward the coin counter.
 */
#include "economy/AnimateCurrency.h"

#include <algorithm>
#include <string>

#include "audio/Audio.h"
#include "economy/CurrencyManager.h"
#include "economy/ShowCoinAdded.h"

namespace {
constexpr float kStepInterval = 0.2f;
constexpr int kSteps = 5;
}  // namespace

void AnimateCurrency::Start() {
    txt = GetComponent<ui::Text>();
    childs.clear();
    for (ui::Text* label : GetComponentsInChildren<ui::Text>()) childs.emplace_back(label);
    if (txt) txt->SetText(core::Strings::Format("coins.added", {core::Strings::Number(0)}));
    defaultScale = transform().localScale();
    for (auto& label : childs)
        if (label && txt) label->SetText(txt->text);
}

void AnimateCurrency::SetTarget(int newTarget) {
    updateText = true;
    loadTime = kStepInterval;
    target = newTarget;
    count = kSteps;
    // From 0 to 23 this gives 23 / 5 = 4, so the label shows 4, 8, 12, 16 and the last step goes
    // straight to 23.
    diff = std::max((newTarget - current) / kSteps, 1);
}

void AnimateCurrency::Update() {
    // A target set during this pause is not lost: updateText stays true until the count has run.
    if (startTime > 0) {
        startTime -= core::Time::unscaledDeltaTime;
        return;
    }
    if (!updateText) return;
    loadTime -= core::Time::unscaledDeltaTime;
    if (loadTime > 0) return;
    loadTime = kStepInterval;
    --count;
    if (count == 0) {
        updateText = false;
        current = target;
        transform().SetLocalScale(defaultScale);
    } else {
        current += diff;
    }
    if (AudioManager::me) AudioManager::me->Coin();
    ShowCurrent();
    if (current == target) StartFlight();
}

void AnimateCurrency::ShowCurrent() {
    const std::string shown =
        core::Strings::Format("coins.added", {core::Strings::Number(current)});
    if (txt) txt->SetText(shown);
    for (auto& label : childs)
        if (label) label->SetText(shown);
}

void AnimateCurrency::StartFlight() {
    // The first counter on screen: during play that is the panel's own.
    auto* counter = core::GameObject::FindObjectOfType<CurrencyManager>();
    if (!counter) return;
    ShowCoinAdded::Show(transform().position(), counter->transform().position());
}

ARCHERY_CLASS(AnimateCurrency);
