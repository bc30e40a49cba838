/*
 * Creates a new map on each call and fills it with fixed adapter values, then returns its index.
 */
#include "services/os_info.h"

#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"

int32_t Platform_GetOSInfo() {
    const int32_t map = DsMap_CreateFromKeyValues(0);
    // Held until the function returns, because the Locked adders below rely on their caller having
    // the mutex.
    NamedMutexLock lock(DsMutex());
    DsMap_AddStringLocked(map, "video_adapter_description", "OpenGL");
    for (const char* key : {"video_adapter_vendorid", "video_adapter_deviceid", "video_adapter_subsysid",
                            "video_adapter_revision", "video_adapter_dedicatedvideomemory",
                            "video_adapter_dedicatedsystemmemory", "video_adapter_sharedsystemmemory",
                            "video_d3d11_device", "video_d3d11_context"}) {
        DsMap_AddRealLocked(map, key, 0);
    }
    return map;
}
