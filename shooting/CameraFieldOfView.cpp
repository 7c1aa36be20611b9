/*
 * Registers the component, a plain holder of one angle.
 */
#include "shooting/CameraFieldOfView.h"

ARCHERY_CLASS(CameraFieldOfView);
