/*
 * Holds just the class macro; showing, storing and notifying are inherited from SliderSetting.
 */
#include "audio/MusicSettings.h"

ARCHERY_CLASS(MusicSettings);
