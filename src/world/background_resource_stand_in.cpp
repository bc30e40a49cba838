/*
 * Answers false for each background size query and leaves both outputs untouched.
 */
#include "world/background_resource_stand_in.h"

bool Background_GetSize(int32_t, int32_t*, int32_t*) { return false; }
