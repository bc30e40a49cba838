// The map os_get_info starts from: the graphics adapter's description and numbers. The OpenGL device reports no
// vendor, device or memory figures, so those are 0, and there is no Direct3D device or context to point at (0).
#pragma once

#include <cstdint>

// A new map (its index) holding the adapter keys; the caller adds its own keys and owns the map.
int32_t Platform_GetOSInfo();
