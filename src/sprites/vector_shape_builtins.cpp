#include "sprites/vector_shape_builtins.h"

#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "sprites/sprite_table.h"

namespace {

// Argument 0 names a loaded sprite; otherwise the error is reported.
bool SpriteExists(TaggedValue* args) {
    if (Sprite_Get(QBGI32(args, 0)) != nullptr) return true;
    Error_Report("Trying to draw non-existing sprite.", false);
    return false;
}

void F_DrawShape(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { SpriteExists(args); }

// The values are read (a wrong kind is refused as usual) though the operation that takes them draws nothing.
void F_DrawShapeString(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (!SpriteExists(args)) return;
    QBGI32(args, 1);
    QBGS(args, 2);
    for (int n = 3; n <= 7; ++n) QBGF(args, n);
    QBGI32(args, 8);
    QBGI32(args, 9);
    QBGF(args, 10);
}

void F_CollisionShape(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SpriteExists(args);
    Value_InitBool(&result, false);
}

constexpr BuiltinSpec kVectorShapeBuiltins[] = {
    {"collision_shape", F_CollisionShape, 9},
    {"draw_shape", F_DrawShape, 12},
    {"draw_shape_string", F_DrawShapeString, 11},
};

}  // namespace

std::span<const BuiltinSpec> VectorShapeBuiltins() { return kVectorShapeBuiltins; }
