/*
 * DsMap_Ref reads the serial under the mutex, and DsMap_FindRef matches handle and serial
 * together, so a reused handle finds nothing.
 */
#include "ds/ds_map_ref.h"

#include "ds/ds_common.h"
#include "ds/ds_map.h"

DsMapRef DsMap_Ref(int32_t handle) {
    NamedMutexLock lock(DsMutex());
    const CDS_Map* map = dsMaps.Find(handle);
    return map != nullptr ? DsMapRef{handle, map->Serial()} : DsMapRef{};
}

CDS_Map* DsMap_FindRef(const DsMapRef& ref) {
    CDS_Map* map = dsMaps.Find(ref.handle);
    return map != nullptr && map->Serial() == ref.serial ? map : nullptr;
}

void DsMap_DestroyRef(const DsMapRef& ref) {
    NamedMutexLock lock(DsMutex());
    // Check and destroy share one lock.
    if (DsMap_FindRef(ref) != nullptr) Ds_End(dsMaps, ref.handle);
}
