#include "world/application_surface_builtins.h"

#include <array>

#include "world/room_draw.h"

namespace {

// Taken at the start of the next frame: switched off, the room is drawn straight to the window and the surface is
// freed; switched on again, it is made anew at the size it had.
void application_surface_enable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    RoomDraw.applicationSurfaceEnabled = QBGR(args, 0) > 0.5;
}

// Off, the game draws the application surface to the window itself (in its post-draw event, say).
void application_surface_draw_enable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    RoomDraw.applicationSurfaceDrawEnabled = QBGB(args, 0);
}

constexpr std::array kApplicationSurfaceBuiltins = {
    BuiltinSpec{"application_surface_enable", application_surface_enable, 1},
    BuiltinSpec{"application_surface_draw_enable", application_surface_draw_enable, 1},
};

}  // namespace

std::span<const BuiltinSpec> ApplicationSurfaceBuiltins() { return kApplicationSurfaceBuiltins; }
