/*
 * Registers the component, whose only data is a string colour.
 */
#include "shooting/BowLook.h"

ARCHERY_CLASS(BowLook);
