// Saved state: the first byte picks the record (a running room, another room, an instance, the globals, the
// cameras), the rest is the saved bytes.
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/variable_access.h"
#include "fuzz_buffer.h"
#include "fuzz_support.h"
#include "world/camera.h"
#include "world/room.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    fuzz::Prepare();
    const int32_t handle = fuzz::BufferOf(bytes + 1, size - 1);
    IBuffer* buffer = Buffer_Get(handle);
    switch (bytes[0] % 5) {
        case 0:
        case 1: {
            auto* room = new CRoom();
            CRoom* previous = CurrentRoom;
            CurrentRoom = room;
            room->ReadSaved(buffer, bytes[0] % 5 == 0);
            delete room;
            CurrentRoom = previous;
            break;
        }
        case 2: {
            auto* instance = new CInstance(0.0f, 0.0f, 0, -1, false);
            CInstance_ReadSaved(instance, buffer, false);
            delete instance;
            break;
        }
        case 3:
            Variable_GlobalsDeserialise(buffer);
            break;
        default:
            CameraManager().Deserialise(buffer);
            CameraManager().Reset();
            break;
    }
    Instance_FreeAll();
    Buffer_FreeAll();
    return 0;
}
