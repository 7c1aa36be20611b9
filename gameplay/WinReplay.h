#pragma once
// The winning shot once more, before the win panel: what the recorder holds
// from the final arrow's release up to now, seen from the arrow camera in
// slow motion (at most about three seconds), under a "REPLAY" badge. A tap
// anywhere or the back key skips it. The world stands still meanwhile, so
// nothing of the level's result, coins, keys or preferences can change.
#include "platform/core/Core.h"

class WinReplay : public core::Component {
public:
    static inline core::Ref<WinReplay> me;

    static constexpr float kLongest = 3;  // seconds a replay lasts at most
    // Recorded seconds shown per second: never faster than kQuickest, and as
    // slow as kSlowest when the shot was short enough.
    static constexpr float kSlowest = 0.5f, kQuickest = 0.8f;
    static constexpr float kShortest = 0.2f;  // less recorded than this is not worth a replay

    // Whether a win now gets a replay: it is switched on and an arrow has
    // been shot in this level (a win without a shot has nothing to show).
    bool Due() const;
    // Starts the replay; false when it is not due or too little is recorded.
    bool Begin();
    // Ends the replay at once (a tap, the back key); the level flow goes on.
    void Skip();
    bool playing() const { return playing_; }

    // ---- designer-set ----
    core::Ref<core::Transform>
        view;                // the arrow camera's anchor, whose recorded pose the replay looks from
    float fieldOfView = 48;  // the arrow camera's
    core::Ref<core::GameObject> badge;  // the "REPLAY" badge and the full-screen tap that skips

    static void Reflect(core::ClassBuilder<WinReplay>& c);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void End();

    bool playing_ = false;
    float speed_ = 1;
};
