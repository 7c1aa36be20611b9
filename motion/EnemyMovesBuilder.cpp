/*
 * Holds only the class macro of a component without behaviour.
 */
#include "motion/EnemyMovesBuilder.h"

ARCHERY_CLASS(EnemyMovesBuilder);
