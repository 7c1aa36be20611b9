#pragma once
// Ads: the one header other subsystems include.
// Access points: AdsServiceManager::instance (interstitials, the skip video),
// AdManager::me (rewarded actions), PopUp2::state (a video pop-up has the back key).
#include "ads/AdManager.h"
#include "ads/AdsServiceManager.h"
#include "ads/PopUp2.h"
