#pragma once
// Coins, keys, the chest and the effects that show rewards arriving: the one
// header other subsystems include. Access points:
//   CurrencyManager::Value, ::MaxValue, ::wait, ::tuneCount, ::mute, ::onChange
//   GemsManager::Value (0..3)
//   KeyAdapter "Collect" (by name, from the enemy body)
//   ShowCoinAdded::Show(from, to), ShowKeyAdded::Show(point), textUp::me
//   Chest::reusing, ShowCoinReceived::isBusy
#include "economy/AddGem.h"
#include "economy/AnimateCurrency.h"
#include "economy/Chest.h"
#include "economy/CurrencyManager.h"
#include "economy/GemsManager.h"
#include "economy/KeyAdapter.h"
#include "economy/ShowCoinAdded.h"
#include "economy/ShowCoinReceived.h"
#include "economy/ShowKeyAdded.h"
#include "economy/textUp.h"
