/*
 * Holds only the class macro; the snapshot's behaviour is in the headers.
 */
#include "motion/CopyTransform.h"

ARCHERY_CLASS(CopyTransform);
