/*
 * Defines the shared static list and push wall state.
 */
#include "doors/doors.h"

StaticList staticSlots;
PushBlock pushBlock;
