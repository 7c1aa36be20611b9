#pragma once
// Sound effects, music, their settings and vibration: the one header other
// subsystems include. Access points:
//   AudioManager::me            the effects (Tap, Coin, ..., Wood(amount), ...)
//   BackGroundMusic::me         the music: Stop mutes, Play unmutes
//   SoundSettings::Value, MusicSettings::Value   volumes 0..1, and their onChange
//   VibrationManager::Request(milliseconds), VibrationManager::Value
#include "audio/AudioManager.h"
#include "audio/BackGroundMusic.h"
#include "audio/MusicSettings.h"
#include "audio/SetSliderValue.h"
#include "audio/SliderState.h"
#include "audio/SoundSettings.h"
#include "audio/Vibration.h"
#include "audio/VibrationManager.h"
