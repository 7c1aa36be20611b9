#pragma once
// A prompt asking the player to rate the game on the store, and a share of
// the store address. A persisted counter decides how often the prompt may
// come: showing or accepting it raises the counter, postponing lowers it, and
// from 5 on it never shows again. The scene's controls call the operations.
#include "platform/core/Core.h"

class RateUs : public core::Component {
public:
    // Counts towards the next prompt; shows it when its turn has come.
    void Check();
    void Show();
    void RateNow();  // opens the store page
    void Later();    // postpones: the counter goes back one
    void Cancel();   // closes, the counter unchanged
    void Share();    // one share at a time, until the game has focus again

    core::Ref<core::GameObject> rateUs;  // the dialog

    // Calls of Check since the last prompt; starts at 3 each run, so a run's
    // first prompt comes sooner than the later ones.
    static inline int val = 3;

    static void Reflect(core::ClassBuilder<RateUs>& c);

    void Awake() override;
    void OnApplicationFocus(bool focused) override;

private:
    static void ShareText();
    static void ChangeCounter(int by);

    bool _isProcessing = false;
    static const bool runStaticsReset_;
};
