/*
 * Exposes the model functions to game code: a table pairs each script name with a thin handler and
 * an argument count, and the handlers unpack the arguments and call the Model3D functions. A
 * handler that needs a model looks it up from argument 0 and does nothing when there is none.
 * Loading and saving by name look it up again after the name has been read, because that reading
 * can run game code. The entries that add an item share one template, given an item kind and a
 * slot count.
 */
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/resource_hold.h"
#include "files/load_save.h"
#include "graphics/legacy3d_builtins.h"
#include "graphics/legacy3d_model.h"

namespace {

// The model named by the first argument; null (and nothing done) for a bad id.
Model3D* ModelOf(TaggedValue* args) { return Model3D_Get(QBGI32(args, 0)); }

void F_Create(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, Model3D_Create());
}
void F_Destroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { Model3D_Destroy(QBGI32(args, 0)); }
void F_Clear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (Model3D* model = ModelOf(args)) Model3D_Clear(*model);
}

// The model of the first argument while a call reads its file name, whose text form may run game code that
// destroys the model and makes another under its id: the call then leaves both alone, as for a bad id.
HeldResource<Model3D> HoldModel(TaggedValue* args) {
    const int32_t id = QBGI32(args, 0);
    // The id is kept beside the pointer so that LiveModel can later look the id up again and tell
    // whether it still names this same record.
    return HeldResource<Model3D>(id, Model3D_Get(id));
}
Model3D* LiveModel(const HeldResource<Model3D>& model) { return model.Live(Model3D_Get); }

// The save area's copy first, then the game folder's.
void F_Load(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<Model3D> held = HoldModel(args);
    // Checked before the name is read, so a bad id ends the call without running a text conversion
    // and leaves the result untouched.
    if (LiveModel(held) == nullptr) return;
    const char* name = QBGS(args, 1);
    // Taken again after QBGS, since a pointer fetched before it could belong to a model that the
    // name's conversion has just destroyed.
    Model3D* model = LiveModel(held);
    if (model == nullptr) return;
    // Existence is settled before Model3D_LoadFile, because reading clears the model first; a
    // missing name answers 0 and the items stay as they were.
    if (!LoadSave_SaveFileExists(name) && !LoadSave_FileExists(name)) {
        Value_InitReal(&result, 0);
        releaseConsole.Output("d3d_model_load - unable to find file %s\n", name);
        return;
    }
    Value_InitReal(&result, 1);
    Model3D_LoadFile(*model, name);
}
void F_Save(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<Model3D> held = HoldModel(args);
    if (LiveModel(held) == nullptr) return;
    const char* name = QBGS(args, 1);
    if (Model3D* model = LiveModel(held)) Model3D_SaveFile(*model, name);
}
void F_LoadBuffer(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Model3D* model = ModelOf(args);
    if (model == nullptr) return;
    debugOutputConsole.Output("Calling d3d_model_load_buffer");
    Model3D_LoadBuffer(*model, QBGI32(args, 1));
}
void F_SaveBuffer(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (Model3D* model = ModelOf(args)) Model3D_SaveBuffer(*model, QBGI32(args, 1));
}
void F_Draw(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (Model3D* model = ModelOf(args)) {
        Model3D_Draw(*model, QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGR(args, 4));
    }
}

// An item of the kind from the arguments after the id, in slot order; the rest of the slots stay 0.
template <int32_t kind, int32_t slots>
void F_AddItem(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Model3D* model = ModelOf(args);
    if (model == nullptr) return;
    // The braces zero all ten slots, so the ones past the kind's own count hold 0 rather than
    // leftovers.
    ModelItem item{};
    item.kind = kind;
    // Argument 0 is the model id, so slot s comes from argument s + 1: d3d_model_vertex fills its
    // three slots from arguments 1 to 3.
    for (int32_t s = 0; s < slots; ++s) {
        // Cylinder and cone slots hold six box coordinates, two texture repeats, the closed flag
        // at 8 and the steps at 9. The flag is read as a boolean and stored as 0 or 1.
        const bool closedFlag = (kind == kItemCylinder || kind == kItemCone) && s == 8;
        if (kind == kItemPrimitiveBegin) {
            // Read as an integer but stored as a float, so 5 becomes 5.0f; code that reads this
            // slot has to take f, not i.
            item.s[s].f = static_cast<float>(QBGI32(args, s + 1));
        } else if (closedFlag) {
            item.s[s].i = QBGB(args, s + 1) ? 1 : 0;
        } else if (ModelItem_IntegerSlot(kind, s)) {
            item.s[s].i = QBGI32(args, s + 1);
        } else {
            item.s[s].f = QBGF(args, s + 1);
        }
    }
    Model3D_AddItem(*model, item);
}

// The number is the argument count with the model id included, so in the F_AddItem rows it is the
// slot count plus one: 5 slots, 6 arguments. Both spellings of colour lead to the same
// instantiation and record the same kind.
constexpr BuiltinSpec kModelBuiltins[] = {
    {"d3d_model_create", F_Create, 0},
    {"d3d_model_destroy", F_Destroy, 1},
    {"d3d_model_clear", F_Clear, 1},
    {"d3d_model_load", F_Load, 2},
    {"d3d_model_save", F_Save, 2},
    {"d3d_model_load_buffer", F_LoadBuffer, 2},
    {"d3d_model_save_buffer", F_SaveBuffer, 2},
    {"d3d_model_draw", F_Draw, 5},
    {"d3d_model_primitive_begin", F_AddItem<kItemPrimitiveBegin, 1>, 2},
    {"d3d_model_primitive_end", F_AddItem<kItemPrimitiveEnd, 0>, 1},
    {"d3d_model_vertex", F_AddItem<kItemVertex, 3>, 4},
    {"d3d_model_vertex_colour", F_AddItem<kItemVertexColour, 5>, 6},
    {"d3d_model_vertex_color", F_AddItem<kItemVertexColour, 5>, 6},
    {"d3d_model_vertex_texture", F_AddItem<kItemVertexTexture, 5>, 6},
    {"d3d_model_vertex_texture_colour", F_AddItem<kItemVertexTextureColour, 7>, 8},
    {"d3d_model_vertex_texture_color", F_AddItem<kItemVertexTextureColour, 7>, 8},
    {"d3d_model_vertex_normal", F_AddItem<kItemVertexNormal, 6>, 7},
    {"d3d_model_vertex_normal_colour", F_AddItem<kItemVertexNormalColour, 8>, 9},
    {"d3d_model_vertex_normal_color", F_AddItem<kItemVertexNormalColour, 8>, 9},
    {"d3d_model_vertex_normal_texture", F_AddItem<kItemVertexNormalTexture, 8>, 9},
    {"d3d_model_vertex_normal_texture_colour", F_AddItem<kItemVertexNormalTextureColour, 10>, 11},
    {"d3d_model_vertex_normal_texture_color", F_AddItem<kItemVertexNormalTextureColour, 10>, 11},
    {"d3d_model_block", F_AddItem<kItemBlock, 8>, 9},
    {"d3d_model_cylinder", F_AddItem<kItemCylinder, 10>, 11},
    {"d3d_model_cone", F_AddItem<kItemCone, 10>, 11},
    {"d3d_model_ellipsoid", F_AddItem<kItemEllipsoid, 9>, 10},
    {"d3d_model_wall", F_AddItem<kItemWall, 8>, 9},
    {"d3d_model_floor", F_AddItem<kItemFloor, 8>, 9},
};

}  // namespace

// The span views a table with static storage, so it stays valid after the call.
std::span<const BuiltinSpec> Legacy3DModelBuiltins() { return kModelBuiltins; }
