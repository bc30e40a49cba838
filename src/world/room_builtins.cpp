/*
 * Makes room resources and asset names available to game code as built-in functions. Each function
 * converts its arguments with the QBG helpers, finds its room through Room_Get and then reads or
 * changes the fields directly or calls a CRoom method. Setters given an unknown room do nothing,
 * while lookups answer with a fallback such as -1. The functions are private to this unit and
 * leave it through the table that RoomBuiltins returns.
 */
#include "world/room_builtins.h"

#include <algorithm>
#include <span>
#include <string>

#include "audio/audio_engine.h"
#include "core/code_constants.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "core/value_conversion.h"
#include "graphics/shader_resource.h"
#include "motion/path_table.h"
#include "sprites/sprite_table.h"
#include "text/font_table.h"
#include "world/background.h"
#include "world/camera.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_list.h"
#include "world/script.h"
#include "world/timeline.h"

namespace {

// The asset kinds that can be looked up by name, with their type codes. The two lookups search in different
// orders: the index lookup tries sprites first, the type lookup objects first; shaders come last in both. Legacy
// sounds are not kept here.
struct AssetKind {
    // The number asset_get_type hands back to game code, so changing one changes what scripts see.
    int32_t type;
    // Any result from 0 up counts as a hit in FindAsset, so a finder has to return a negative
    // number when the name is unknown.
    int32_t (*find)(const char* name);
};
// Order decides between assets of the same name. If a sprite and an object share one,
// asset_get_index gives the sprite's index from this table while asset_get_type gives 0, the
// object's code, from the next. A new kind has to be added to both.
constexpr AssetKind kIndexOrder[] = {{1, Sprite_FindByName}, {0, Object_FindByName}, {2, Audio_FindByName},
                                     {4, Background_FindByName}, {5, Path_Find}, {7, Font_FindByName},
                                     {8, TimeLine_Find}, {6, Script_Find}, {3, Room_Find},
                                     {10, Shader_FindByName}};
constexpr AssetKind kTypeOrder[] = {{0, Object_FindByName}, {1, Sprite_FindByName}, {2, Audio_FindByName},
                                    {4, Background_FindByName}, {5, Path_Find}, {7, Font_FindByName},
                                    {8, TimeLine_Find}, {6, Script_Find}, {3, Room_Find},
                                    {10, Shader_FindByName}};

// The kind and index of the first asset of exactly that name in the search order; false when there is none.
bool FindAsset(std::span<const AssetKind> order, const char* name, int32_t& type, int32_t& index) {
    if (name == nullptr) return false;
    for (const AssetKind& kind : order) {
        // The index is overwritten by each attempt and the type is set only on a hit, so callers
        // may use the two only when the result is true.
        index = kind.find(name);
        if (index >= 0) {
            type = kind.type;
            return true;
        }
    }
    return false;
}

void F_AssetGetIndex(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = QBGS(args, 0);
    int32_t type, index;
    if (FindAsset(kIndexOrder, name, type, index)) {
        Value_InitReal(&result, index);
    } else if (name != nullptr) {
        // Constants are tried last, so an asset hides a constant of the same name. A null name
        // skips this lookup and gives -1.
        Asset_FindByName(name, &result);  // the newest constant of that name, else -1
    } else {
        Value_InitReal(&result, -1);
    }
}

void F_AssetGetType(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t type, index;
    // The type has no value until FindAsset succeeds. The conditional runs the search first and
    // reads the type only on success.
    Value_InitReal(&result, FindAsset(kTypeOrder, QBGS(args, 0), type, index) ? type : -1);
}

// Takes the room from one argument and the view from the next. The result points into the room's
// own array, so writing through it changes the room. It is null for an unknown room or a view
// outside 0 to 7, and callers must check for that.
RoomView* ViewOf(TaggedValue* args, int roomArg) {
    CRoom* room = Room_Get(QBGI32(args, roomArg));
    const int32_t view = QBGI32(args, roomArg + 1);
    return room != nullptr && view >= 0 && view < kRoomViewCount ? &room->views[view] : nullptr;
}

void F_RoomAdd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, Room_Add()); }

void F_RoomAssign(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The script gets no return value from this function, so a failed assignment shows only as the
    // reported error.
    if (!Room_Assign(QBGI32(args, 0), QBGI32(args, 1))) Error_Report("Error assigning a room.", false);
}

void F_RoomDuplicate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t id = Room_Duplicate(QBGI32(args, 0));
    // An id without a room skips the camera work and is still returned to the script as it is.
    if (CRoom* room = Room_Get(id); room != nullptr) {
        for (const RoomView& v : room->views) {
            if (v.camera == -1) continue;
            // Takes the Cloned mark off the cameras of the new room's views, so that code testing
            // the mark treats them like cameras that were never cloned. Views holding -1 or an id
            // without a camera are passed over.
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
    // A result of -1 can mean an unknown room, a view out of range or a view without a camera; the
    // script cannot tell them apart.
    Value_InitReal(&result, view != nullptr ? view->camera : -1);
}

void F_RoomGetViewport(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const RoomView* view = ViewOf(args, 0);
    // The array's order is fixed for scripts: visible, x, y, width, height. An unknown room or
    // view still gives five cells, all 0, rather than -1.
    const int32_t fields[] = {view != nullptr && view->visible, view != nullptr ? view->xport : 0,
                              view != nullptr ? view->yport : 0, view != nullptr ? view->wport : 0,
                              view != nullptr ? view->hport : 0};
    // The old value is released first because the lines below overwrite the fields that hold it.
    Value_Release(&result);
    result.arr = ValueArray_Create(&result);
    result.flags = 0;
    result.kind = VALUE_ARRAY;
    // The last cell first, so the row is sized once.
    for (int32_t k = 4; k >= 0; --k) {
        TaggedValue cell;
        Value_InitReal(&cell, fields[k]);
        Array_SetElement(&result, &cell, k);
    }
}

void F_RoomSetCamera(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The id is stored as given, without looking the camera up.
    if (RoomView* view = ViewOf(args, 0); view != nullptr) view->camera = QBGI32(args, 2);
}

void F_RoomSetViewport(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (RoomView* view = ViewOf(args, 0); view != nullptr) {
        view->visible = QBGB(args, 2);
        view->xport = QBGI32(args, 3);
        view->yport = QBGI32(args, 4);
        view->wport = QBGI32(args, 5);
        view->hport = QBGI32(args, 6);
    }
}

void F_RoomSetView(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Sets the view's own fields only. Its camera is left as it is, so in layer mode a camera made
    // earlier from this view does not pick up the new position and size here.
    RoomView* view = ViewOf(args, 0);
    if (view == nullptr) return;
    view->visible = QBGB(args, 2);
    view->xview = QBGF(args, 3);
    view->yview = QBGF(args, 4);
    view->wview = QBGF(args, 5);
    view->hview = QBGF(args, 6);
    view->xport = QBGI32(args, 7);
    view->yport = QBGI32(args, 8);
    view->wport = QBGI32(args, 9);
    view->hport = QBGI32(args, 10);
    view->hborder = QBGI32(args, 11);
    view->vborder = QBGI32(args, 12);
    view->hspeed = QBGI32(args, 13);
    view->vspeed = QBGI32(args, 14);
    view->object = QBGI32(args, 15);
}

void F_RoomSetViewEnabled(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) room->viewsEnabled = QBGB(args, 1);
}

void F_RoomSetBackground(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CRoom* room = Room_Get(QBGI32(args, 0));
    const int32_t index = QBGI32(args, 1);
    // The index comes from the script and must lie between 0 and 7 before it is used on the fixed
    // array.
    if (room == nullptr || index < 0 || index >= kRoomBackgroundCount) return;
    RoomBackground& b = room->backgrounds[index];
    b.visible = QBGB(args, 2);
    b.foreground = QBGB(args, 3);
    b.index = QBGI32(args, 4);
    b.x = QBGF(args, 5);
    b.y = QBGF(args, 6);
    b.htiled = QBGB(args, 7);
    b.vtiled = QBGB(args, 8);
    b.hspeed = QBGF(args, 9);
    b.vspeed = QBGF(args, 10);
    b.alpha = QBGF(args, 11);
    // The scale goes back to 1, so that a stretch worked out at load time for the former image
    // does not carry over to the new one. The blend colour is left alone.
    b.xscale = 1.0f;
    b.yscale = 1.0f;
}

void F_RoomSetBackgroundColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) {
        room->backgroundColour = QBGI32(args, 1);
        room->showBackgroundColour = QBGB(args, 2);
    }
}

void F_RoomSetWidth(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Only the number changes. Backgrounds stretched at load time keep the scale worked out from
    // the old size, and the same goes for the height.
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
    // The result is the id that the instance will have. Only the record is added here; the
    // instance itself is made when a running copy is created from the room.
    Value_InitReal(&result, room != nullptr ? room->AddInstanceRecord(QBGF(args, 1), QBGF(args, 2), QBGI32(args, 3))
                                            : -1);
}

void F_RoomInstanceClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) room->ClearInstanceRecords();
}

void F_RoomTileClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) room->ClearTileRecords();
}

// The text only: the room keeps running the compiled creation code it was loaded with.
void F_RoomSetCode(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CRoom* room = Room_Get(QBGI32(args, 0)); room != nullptr) {
        const char* text = QBGS(args, 1);
        room->creationCodeName = text != nullptr ? text : "";
    }
}

// A legacy tile record added to a room resource: its id, or -1 for a missing background or room.
void AddTileRecord(TaggedValue& result, TaggedValue* args, float xscale, float yscale, uint32_t colour) {
    // Set first, so that both early returns below leave the script with -1.
    Value_InitReal(&result, -1);
    // The background is checked before the room, so a bad background is reported even when the
    // room is unknown too. An unknown room alone gives -1 without an error.
    if (!Background_Exists(QBGI32(args, 1))) {
        Error_Report("Background does not exist.", false);
        return;
    }
    CRoom* room = Room_Get(QBGI32(args, 0));
    if (room == nullptr) return;
    // Arguments 1 to 8 go through in the script's order: background, left, top, width, height, x,
    // y, depth. Scale and colour come from the two callers, which differ in nothing else.
    Value_InitReal(&result, room->AddTileRecord(QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4),
                                                QBGI32(args, 5), QBGI32(args, 6), QBGI32(args, 7), QBGI32(args, 8),
                                                xscale, yscale, colour));
}

void F_RoomTileAdd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The plain form is drawn unscaled, with a white blend and full alpha.
    AddTileRecord(result, args, 1.0f, 1.0f, 0xFFFFFFFFu);
}

void F_RoomTileAddExt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Clamping keeps the product with 255 within one byte, so the shift below puts only alpha in
    // the top byte. An alpha of 1 gives 0xFFFFFFFF and 0 gives 0x00FFFFFF; the blend is white in
    // both.
    const float alpha = std::clamp(QBGF(args, 11), 0.0f, 1.0f);
    const auto alphaByte = static_cast<uint32_t>(Real_TruncateLow32(alpha * 255.0f));
    AddTileRecord(result, args, QBGF(args, 9), QBGF(args, 10), (alphaByte << 24) | 0xFFFFFFu);
}

// Script name, function and number of arguments. The functions index args without looking at the
// count they are passed, so the number here has to cover the highest index read: room_set_view
// reads up to args[15] and is listed with 16. Some functions appear twice, under an alternative
// name or spelling.
constexpr BuiltinSpec kRoomBuiltins[] = {
    {"asset_get_index", F_AssetGetIndex, 1},
    {"asset_get_type", F_AssetGetType, 1},
    {"room_add", F_RoomAdd, 0},
    {"room_assign", F_RoomAssign, 2},
    {"room_duplicate", F_RoomDuplicate, 1},
    {"room_exists", F_RoomExists, 1},
    {"room_get_name", F_RoomGetName, 1},
    {"room_name", F_RoomGetName, 1},
    {"room_get_camera", F_RoomGetCamera, 2},
    {"room_get_viewport", F_RoomGetViewport, 2},
    {"room_set_camera", F_RoomSetCamera, 3},
    {"room_set_viewport", F_RoomSetViewport, 7},
    {"room_set_view", F_RoomSetView, 16},
    {"room_set_view_enabled", F_RoomSetViewEnabled, 2},
    {"room_set_background", F_RoomSetBackground, 12},
    {"room_set_background_color", F_RoomSetBackgroundColour, 3},
    {"room_set_background_colour", F_RoomSetBackgroundColour, 3},
    {"room_set_caption", F_RoomSetCaption, 2},
    {"room_set_code", F_RoomSetCode, 2},
    {"room_set_width", F_RoomSetWidth, 2},
    {"room_set_height", F_RoomSetHeight, 2},
    {"room_set_persistent", F_RoomSetPersistent, 2},
    {"room_instance_add", F_RoomInstanceAdd, 4},
    {"room_instance_clear", F_RoomInstanceClear, 1},
    {"room_tile_add", F_RoomTileAdd, 9},
    {"room_tile_add_ext", F_RoomTileAddExt, 12},
    {"room_tile_clear", F_RoomTileClear, 1},
};

}  // namespace

// The span points at a constant table that lasts as long as the program, so the caller may keep
// it.
std::span<const BuiltinSpec> RoomBuiltins() { return kRoomBuiltins; }
