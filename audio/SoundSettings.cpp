/*
 * Holds just the class macro; SliderSetting ties the slider to the stored value.
 */
#include "audio/SoundSettings.h"

ARCHERY_CLASS(SoundSettings);
