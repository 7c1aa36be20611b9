#pragma once
// Game flow and levels: the one header other subsystems include.
//
// Components reach one another through static access points: a live handle
// `me` (`instance` for the ads binding) names the one live component of a
// class and reads as absent once that component is destroyed; shared values
// are statics, most of them backed by the preferences. Those of this
// subsystem:
//   GamePlayManager::me, ::started, ::arrowCount, ::isPaused   (the level flow)
//   LevelSelection::CompletedLevels, ::PlayedLevels, ::MaxLevels, ::CurrentLevel
//   GameData::Me()                                              (the "GameData" asset)
//   LevelStars::Best(), ::Total(), ::lastEarned                 (stars of won levels)
//   WinReplay::me, ReplaySettings::On()                         (the winning shot's replay)
//   MessageSystem::me, EventMaster::me, MultiScene::me
// Every other subsystem declares its own in its chief header, next to the class.
#include "gameplay/EventMaster.h"
#include "gameplay/GameData.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelSelection.h"
#include "gameplay/LevelStars.h"
#include "gameplay/LoadStage.h"
#include "gameplay/MessageSystem.h"
#include "gameplay/MultiScene.h"
#include "gameplay/PanelToggle.h"
#include "gameplay/ReplaySettings.h"
#include "gameplay/StageLoader.h"
#include "gameplay/StarsDisplay.h"
#include "gameplay/WinReplay.h"
#include "gameplay/World.h"
