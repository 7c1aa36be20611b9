/*
 * Turns a click on its button into one more key and, 0.2 s after the last click, loads the chest
 * scene if the count then stands at its maximum.
 */
#include "economy/AddGem.h"

#include "economy/GemsManager.h"
#include "platform/ui/Button.h"

namespace {
constexpr float kChestCheckDelay = 0.2f;
}

void AddGem::Start() {
    if (auto* button = GetComponent<ui::Button>())
        button->onClick.AddListener([self = core::Ref<AddGem>(this)] {
            if (self) self->Add();
        });
}

void AddGem::Add() {
    GemsManager::Value = GemsManager::Value + 1;
    timer = kChestCheckDelay;
}

void AddGem::Update() {
    if (timer <= 0) return;
    timer -= core::Time::deltaTime;
    if (timer <= 0 && GemsManager::Value == GemsManager::kMaxKeys)
        core::SceneManager::LoadScene("ChestScene");
}

ARCHERY_CLASS(AddGem);
