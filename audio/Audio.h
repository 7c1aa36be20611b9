#pragma once
// Sound effects, music, the settings and vibration: the one header other
// subsystems include. Access points:
//   AudioManager::me            the effects (Tap, Coin, ..., Wood(amount), ...)
//   BackGroundMusic::me         the music: Stop mutes, Play unmutes
//   SoundSettings::Value, MusicSettings::Value   volumes 0..1, and their onChange
//   VibrationManager::Request(milliseconds), VibrationManager::Value
//   AimSensitivity::Factor()    the aiming drag's factor, 0.5 to 2
#include "audio/AimSensitivity.h"
#include "audio/AudioManager.h"
#include "audio/BackGroundMusic.h"
#include "audio/ComfortSwitch.h"
#include "audio/MusicSettings.h"
#include "audio/SetSliderValue.h"
#include "audio/SliderState.h"
#include "audio/SoundSettings.h"
#include "audio/Vibration.h"
#include "audio/VibrationManager.h"
