/*
 * Runs the chest opening as a chain of delayed calls made by name. The first Update switches on
 * the visuals and schedules the coin flight and AllInvoke, which schedules the sounds, the payout
 * and the end. GoMain then either shows the offer or, on a repeat, leaves the scene. Accepting the
 * offer plays a reward video whose callback refills the keys and reloads this scene; the static
 * flag reusing carries that choice across the load.
 */
#include "economy/Chest.h"

#include "ads/Ads.h"
#include "audio/Audio.h"
#include "economy/CurrencyManager.h"
#include "economy/GemsManager.h"
#include "economy/ShowCoinAdded.h"
#include "platform/render/Camera.h"

namespace {

constexpr int kChestCoins = 100;
}  // namespace

// A new engine run is a new start of the application.
const bool Chest::runStaticsReset_ = core::OnRunStart([] { reusing = false; });

void Chest::Reflect(core::ClassBuilder<Chest>& c) {
    c.Field("CHEST", &Chest::CHEST)
        .Field("KEYS", &Chest::KEYS)
        .Field("TXT", &Chest::TXT)
        .Field("anim", &Chest::anim)
        .Field("begin", &Chest::begin)
        .Field("end", &Chest::end)
        .Field("offer", &Chest::offer)
        .Method("AllInvoke", &Chest::AllInvoke)
        .Method("PlayWood", &Chest::PlayWood)
        .Method("PlayStretch", &Chest::PlayStretch)
        .Method("PlayCoins", &Chest::PlayCoins)
        .Method("Collect", &Chest::Collect)
        .Method("GoMain", &Chest::GoMain)
        .Method("InitToUse", &Chest::InitToUse)
        .Method("MainScreen", &Chest::MainScreen);
}

void Chest::Start() {
    core::Time::timeScale = 1;
}

void Chest::Update() {
    if (!begun_) {
        begun_ = true;
        if (anim) anim->SetEnabled(true);
        core::SetActive(CHEST, true);
        Invoke("PlayCoins", 2.5f);
        core::SetActive(KEYS, true);
        core::SetActive(TXT, true);
        Invoke("AllInvoke", 0.71f);
        return;
    }
    // Once the offer is up the back key declines it, as its second button does.
    if (exitNow && core::Input::GetKeyDown(core::KeyCode::Escape)) MainScreen();
}

// Counted from the first Update, the wood sound comes at 1.21 s, the stretch at 1.71 s, the payout
// at 3.79 s and GoMain at 4.21 s. Collect has to stay ahead of GoMain, because a repeat leaves the
// scene there.
void Chest::AllInvoke() {
    if (AudioManager::me) AudioManager::me->Key();
    Invoke("Collect", 3.08f);
    Invoke("PlayWood", 0.5f);
    Invoke("PlayStretch", 1);
    Invoke("GoMain", 3.5f);
}

void Chest::PlayWood() {
    if (AudioManager::me) AudioManager::me->Drop();
}

void Chest::PlayStretch() {
    if (AudioManager::me) AudioManager::me->Open();
}

void Chest::PlayCoins() {
    if (!begin || !end) return;
    const render::Camera* camera = render::Camera::main();
    // The flight works in screen pixels, so the world point is projected first; the end point
    // already lies on the user interface.
    const core::Vector3 from =
        camera ? camera->WorldToScreenPoint(begin->position()) : begin->position();
    ShowCoinAdded::Show(from, end->position());
}

void Chest::Collect() {
    CurrencyManager::Value = CurrencyManager::Value + kChestCoins;
    GemsManager::Value = 0;
    if (AudioManager::me) AudioManager::me->Coin();
}

void Chest::GoMain() {
    // Clearing the flag here limits a video to one repeat: the next opening makes the offer again.
    if (reusing) {
        reusing = false;
        core::SceneManager::LoadScene("GamePlay");
        return;
    }
    exitNow = true;
    core::SetActive(offer, true);
}

void Chest::InitToUse() {
    if (!AdManager::me) return;
    AdManager::me->ShowRewardVideo([self = core::Ref<Chest>(this)] {
        if (self) self->ReUse();
    });
}

void Chest::ReUse() {
    GemsManager::Value = GemsManager::Value + GemsManager::kMaxKeys;
    reusing = true;
    core::SceneManager::LoadScene(core::SceneManager::GetActiveScene().buildIndex);
}

void Chest::MainScreen() {
    core::SceneManager::LoadScene("GamePlay");
}

ARCHERY_CLASS(Chest);
