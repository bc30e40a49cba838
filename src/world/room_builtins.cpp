#include "world/room_builtins.h"

#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "world/camera.h"
#include "world/room.h"
#include "world/room_list.h"

namespace {

RoomView* ViewOf(TaggedValue* args, int roomArg) {
    CRoom* room = Room_Get(QBGI32(args, roomArg));
    const int32_t view = QBGI32(args, roomArg + 1);
    return room != nullptr && view >= 0 && view < kRoomViewCount ? &room->views[view] : nullptr;
}

void F_RoomAdd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, Room_Add()); }

void F_RoomAssign(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (!Room_Assign(QBGI32(args, 0), QBGI32(args, 1))) Error_Report("Error assigning a room.", false);
}

void F_RoomDuplicate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t id = Room_Duplicate(QBGI32(args, 0));
    if (CRoom* room = Room_Get(id); room != nullptr) {
        for (const RoomView& v : room->views) {
            if (v.camera == -1) continue;
            if (CCamera* camera = CameraManager().GetCamera(v.camera); camera != nullptr) camera->Cloned = false;
        }
    }
    Value_InitReal(&result, id);
}

void F_RoomExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Room_Exists(QBGI32(args, 0)) ? 1 : 0);
}

void F_RoomGetName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_SetString(&result, Room_Name(QBGI32(args, 0)));
}

void F_RoomGetCamera(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const RoomView* view = ViewOf(args, 0);
    Value_InitReal(&result, view != nullptr ? view->camera : -1);
}

void F_RoomSetCamera(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (RoomView* view = ViewOf(args, 0); view != nullptr) view->camera = QBGI32(args, 2);
}

void F_RoomSetWidth(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) room->width = QBGI32(args, 1);
}

void F_RoomSetHeight(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) room->height = QBGI32(args, 1);
}

void F_RoomSetPersistent(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) room->persistent = QBGB(args, 1);
}

void F_RoomSetCaption(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) {
        const char* text = QBGS(args, 1);
        room->caption = text != nullptr ? text : "";
    }
}

void F_RoomInstanceAdd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    CRoom* room = Room_Get(QBGI32(args, 0));
    Value_InitReal(&result, room != nullptr ? room->AddInstanceRecord(QBGF(args, 1), QBGF(args, 2), QBGI32(args, 3))
                                            : -1);
}

void F_RoomInstanceClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) room->ClearInstanceRecords();
}

void F_RoomTileClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) room->ClearTileRecords();
}

constexpr BuiltinSpec kRoomBuiltins[] = {
    {"room_add", F_RoomAdd, 0},
    {"room_assign", F_RoomAssign, 2},
    {"room_duplicate", F_RoomDuplicate, 1},
    {"room_exists", F_RoomExists, 1},
    {"room_get_name", F_RoomGetName, 1},
    {"room_name", F_RoomGetName, 1},
    {"room_get_camera", F_RoomGetCamera, 2},
    {"room_set_camera", F_RoomSetCamera, 3},
    {"room_set_width", F_RoomSetWidth, 2},
    {"room_set_height", F_RoomSetHeight, 2},
    {"room_set_persistent", F_RoomSetPersistent, 2},
    {"room_set_caption", F_RoomSetCaption, 2},
    {"room_instance_add", F_RoomInstanceAdd, 4},
    {"room_instance_clear", F_RoomInstanceClear, 1},
    {"room_tile_clear", F_RoomTileClear, 1},
};

}  // namespace

std::span<const BuiltinSpec> RoomBuiltins() { return kRoomBuiltins; }
