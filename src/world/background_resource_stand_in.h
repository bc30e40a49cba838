// What the legacy background variables read of a background resource. Until background resources land this is a
// stand-in that answers as for a resource that does not exist.
#pragma once

#include <cstdint>

// The size of background resource index; false (outputs untouched) when there is none.
bool Background_GetSize(int32_t index, int32_t* width, int32_t* height);
