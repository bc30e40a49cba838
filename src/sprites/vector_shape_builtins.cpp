/*
 * Adapts script calls to the shape methods of a sprite. Each function first looks up the sprite in
 * argument 0 and stops after the reported error if there is none; only then does it read the
 * remaining arguments. No state is kept here, and the table at the end ties each script name to
 * its function and argument count for registration.
 */
#include "sprites/vector_shape_builtins.h"

#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

namespace {

// The sprite that argument 0 names; none, with the error reported, when it names no loaded sprite.
CSprite* ShapeSprite(TaggedValue* args) {
    CSprite* sprite = Sprite_Get(QBGI32(args, 0));
    if (sprite == nullptr) Error_Report("Trying to draw non-existing sprite.", false);
    return sprite;
}

void F_DrawShape(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CSprite* sprite = ShapeSprite(args);
    if (sprite == nullptr) return;
    sprite->DrawShape(QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3), QBGF(args, 4), QBGF(args, 5), QBGF(args, 6),
                      QBGF(args, 7), QBGF(args, 8), static_cast<uint32_t>(QBGI32(args, 9)),
                      static_cast<uint32_t>(QBGI32(args, 10)), QBGF(args, 11));
}

// The values are read (a wrong kind is refused as usual) though the operation that takes them draws nothing.
void F_DrawShapeString(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ShapeSprite(args) == nullptr) return;
    QBGI32(args, 1);
    QBGS(args, 2);
    for (int n = 3; n <= 7; ++n) QBGF(args, n);
    QBGI32(args, 8);
    QBGI32(args, 9);
    QBGF(args, 10);
}

void F_CollisionShape(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CSprite* sprite = ShapeSprite(args);
    // The test on sprite short-circuits, so a missing sprite answers false without reading the
    // other arguments, and the result is set on both paths.
    Value_InitBool(&result, sprite != nullptr && sprite->ShapeContainsPoint(
                                                     QBGI32(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4),
                                                     QBGF(args, 5), QBGF(args, 6), QBGF(args, 7), QBGF(args, 8)));
}

// Each count includes the sprite in argument 0 and must cover the highest index its function
// reads: F_DrawShape reads up to argument 11, hence 12.
constexpr BuiltinSpec kVectorShapeBuiltins[] = {
    {"collision_shape", F_CollisionShape, 9},
    {"draw_shape", F_DrawShape, 12},
    {"draw_shape_string", F_DrawShapeString, 11},
};

}  // namespace

std::span<const BuiltinSpec> VectorShapeBuiltins() { return kVectorShapeBuiltins; }
