/*
 * Holds just the class macro, since Show and Hide are inline.
 */
#include "gameplay/PanelToggle.h"

ARCHERY_CLASS(PanelToggle);
