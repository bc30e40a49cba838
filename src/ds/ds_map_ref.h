// A map the runtime makes and hands to game code for a while (an event's async_load or event_data), named by its
// handle and by the serial its making gave it. Game code may destroy such a map, and a map it makes next takes the
// freed handle: the runtime then destroys the map it made, never the one the handle names by then, and never twice.
#pragma once

#include <cstdint>

class CDS_Map;

struct DsMapRef {
    int32_t handle = -1;
    uint64_t serial = 0;  // 0: no map
};

// The map the handle names now; a ref to no map when it names none. Safe from any thread.
DsMapRef DsMap_Ref(int32_t handle);
// The map when it still exists, else null; the caller holds DsMutex.
CDS_Map* DsMap_FindRef(const DsMapRef& ref);
// Destroys the map when it still exists; nothing when it is gone, whatever map holds its handle now.
void DsMap_DestroyRef(const DsMapRef& ref);
