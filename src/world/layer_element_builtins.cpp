// The background and sprite element built-ins: finding an element by name, testing, creating and removing it, and
// reading or writing one field. Unknown ids and elements of another kind are passed over without a message.
#include <cstdint>

#include "world/layer_builtin_args.h"
#include "world/layer_builtins.h"
#include "world/room.h"

namespace {

// Asked anew by each built-in rather than kept, so a change of target room takes effect with the
// next call. Without a usable target this is the current room.
CRoom* Room() { return Layer_GetTargetRoom(); }

// The three overloads let one setter template serve fields of different types: the type of the
// field picks how the argument is read. A non-const reference binds only to its exact type, so a
// setter for a field of another type won't compile until it has an overload here.
void Store(bool& field, TaggedValue* args, int n) { field = QBGB(args, n); }
void Store(float& field, TaggedValue* args, int n) { field = QBGF(args, n); }
void Store(int32_t& field, TaggedValue* args, int n) { field = QBGI32(args, n); }

// The element of the layer whose name is the given one (ignoring case) when it is of the kind; -1 otherwise.
double IdByName(CLayer* layer, const char* name, LayerElementKind kind) {
    // Only the first element with the name is looked at. If that one is of another kind the answer
    // is -1, even when a later element of the right kind has the same name. A null layer also
    // gives -1, which F_LayerSpriteGetId relies on.
    const CLayerElement* element = layer != nullptr ? Layer_FindElementByName(layer, name) : nullptr;
    return element != nullptr && element->kind == kind ? element->id : -1;
}

// The kind is a template argument, so the background and sprite tables share this body. The layer
// comes first and the element id second.
template <LayerElementKind Kind>
void F_ElementExists(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Set before the count check, so a wrong count answers 0 here and not the -1 of the other
    // routines.
    Value_InitReal(&result, 0);
    if (!LayerArgs_CountIs(argc, 2)) return;
    // Walks the given layer's own list, not the room's element map, so an element that exists on a
    // different layer answers 0. A missing layer comes back as null and is found to hold nothing.
    const CLayerElement* element = Layer_FindElementInLayer(LayerArgs_Layer(Room(), args, 0), QBGI32(args, 1));
    if (element != nullptr && element->kind == Kind) Value_InitReal(&result, 1);
}

// Backgrounds. An element without its data record counts as missing.
LayerBackgroundData* BackgroundData(TaggedValue* args) {
    auto* e = LayerArgs_ElementAs<CLayerBackgroundElement>(Room(), args, 0, eLayerElement_Background);
    return e != nullptr ? e->data : nullptr;
}

// Takes only a layer and looks for a background that carries the layer's own name. For a layer
// "Sky", the argument "sky" finds the layer, and then the stored "Sky" is the name searched for
// among its elements. A background under a different name, or with none, answers -1.
void F_LayerBackgroundGetId(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    CLayer* layer = LayerArgs_Layer(Room(), args, 0);
    if (layer != nullptr) Value_InitReal(&result, IdByName(layer, layer->name.c_str(), eLayerElement_Background));
}

void F_LayerBackgroundCreate(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    CRoom* room = Room();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    // Checked before anything is allocated, so a failed call takes no record from the pool and
    // leaves the result at -1.
    if (layer == nullptr) {
        LayerArgs_Error(" - could not find specified layer in current room");
        return;
    }
    auto* element = static_cast<CLayerBackgroundElement*>(ElementPool_Alloc(eLayerElement_Background));
    // The pool's record and its data are separate allocations. BackgroundData treats an element
    // with null data as missing, so without this the getters and setters would pass over the new
    // element.
    element->data = new LayerBackgroundData();
    element->data->visible = true;
    element->data->sprite = QBGI32(args, 1);
    // As a 32-bit value, -1 has all bits set. It also differs from the 0 that
    // layer_background_get_blend answers for an unknown element.
    element->data->blend = -1;
    Value_InitReal(&result, LayerArgs_AddElement(room, layer, element));
}

// Field is a pointer to a member of LayerBackgroundData, so each table row makes its own setter,
// and the member's type selects the Store overload. The result is -1 on success too, so a script
// can't tell from it whether the element was found.
template <auto Field>
void F_BackgroundSet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    if (LayerBackgroundData* d = BackgroundData(args)) Store(d->*Field, args, 1);
}

// One routine under two names; its message names the first.
void F_LayerBackgroundSprite(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    // The text is passed in because F_BackgroundSet has no parameter for one; the rest matches
    // what that template does for a single field.
    if (!LayerArgs_CountIs(argc, 2, "layer_background_sprite() - wrong number of arguments")) return;
    if (LayerBackgroundData* d = BackgroundData(args)) d->sprite = QBGI32(args, 1);
}

// NotFound is the answer for an unknown element and is chosen per field in the table. It is apart
// from the -1 for a wrong count: layer_background_get_alpha answers -1 without arguments, but 0
// for an id that no background has.
template <auto Field, int NotFound>
void F_BackgroundGet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    const LayerBackgroundData* d = BackgroundData(args);
    Value_InitReal(&result, d != nullptr ? LayerArgs_AsReal(d->*Field) : NotFound);
}

// Sprites.
CLayerSpriteElement* SpriteElement(TaggedValue* args) {
    return LayerArgs_ElementAs<CLayerSpriteElement>(Room(), args, 0, eLayerElement_Sprite);
}

void F_LayerSpriteGetId(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    CRoom* room = Room();
    // Reading the name can run script code that destroys this layer. While the hold lasts its
    // record isn't handed out again, so the later LayerArgs_LiveLayer call can't mistake a new
    // layer in the same record for the one given.
    const HeldResource<CLayer> given = LayerArgs_HoldLayer(room, args, 0);
    // Leaves before the name is read, so a missing layer causes no text conversion and none of its
    // side effects.
    if (LayerArgs_LiveLayer(room, given) == nullptr) return;
    const char* name = QBGS(args, 1);
    // The name's text form (a struct's toString) may have destroyed the layer and made another.
    Value_InitReal(&result, IdByName(LayerArgs_LiveLayer(room, given), name, eLayerElement_Sprite));
}

void F_LayerSpriteCreate(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 4)) return;
    CRoom* room = Room();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - could not find specified layer in current room\n");
        return;
    }
    // The cast holds because the kind passed in picks the pool, and the sprite pool contains
    // nothing but CLayerSpriteElement records. Fields not set below keep their defaults, since
    // records are reset when they go back to the pool.
    auto* element = static_cast<CLayerSpriteElement*>(ElementPool_Alloc(eLayerElement_Sprite));
    element->x = QBGF(args, 1);
    element->y = QBGF(args, 2);
    element->sprite = QBGI32(args, 3);
    // Adding comes last, so that position and sprite are already in place for whatever is done
    // with the element when it joins the room.
    Value_InitReal(&result, LayerArgs_AddElement(room, layer, element));
}

// Sprite fields sit on the element itself, so unlike F_BackgroundSet there is no data record to
// check.
template <auto Field>
void F_SpriteSet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    // For layer_sprite_x with 0.1, Field is &S::x, a float, so the value is narrowed and
    // layer_sprite_get_x later answers about 0.1000000015.
    if (CLayerSpriteElement* e = SpriteElement(args)) Store(e->*Field, args, 1);
}

template <auto Field, int NotFound>
void F_SpriteGet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    const CLayerSpriteElement* e = SpriteElement(args);
    Value_InitReal(&result, e != nullptr ? LayerArgs_AsReal(e->*Field) : NotFound);
}

using B = LayerBackgroundData;
using S = CLayerSpriteElement;

// Each row gives the script name, the routine and its argument count. The count repeats the one
// the routine passes to LayerArgs_CountIs, so change both together. The second template argument
// of a getter is its answer for an unknown element.
constexpr BuiltinSpec kBackgroundBuiltins[] = {
    {"layer_background_get_id", F_LayerBackgroundGetId, 1},
    {"layer_background_exists", F_ElementExists<eLayerElement_Background>, 2},
    {"layer_background_create", F_LayerBackgroundCreate, 2},
    {"layer_background_destroy", LayerArgs_DestroyElementRoutine, 1},
    {"layer_background_visible", F_BackgroundSet<&B::visible>, 2},
    {"layer_background_htiled", F_BackgroundSet<&B::htiled>, 2},
    {"layer_background_vtiled", F_BackgroundSet<&B::vtiled>, 2},
    {"layer_background_stretch", F_BackgroundSet<&B::stretch>, 2},
    {"layer_background_xscale", F_BackgroundSet<&B::xscale>, 2},
    {"layer_background_yscale", F_BackgroundSet<&B::yscale>, 2},
    {"layer_background_blend", F_BackgroundSet<&B::blend>, 2},
    {"layer_background_alpha", F_BackgroundSet<&B::alpha>, 2},
    {"layer_background_index", F_BackgroundSet<&B::imageIndex>, 2},
    {"layer_background_speed", F_BackgroundSet<&B::imageSpeed>, 2},
    {"layer_background_sprite", F_LayerBackgroundSprite, 2},
    {"layer_background_change", F_LayerBackgroundSprite, 2},
    {"layer_background_get_visible", F_BackgroundGet<&B::visible, 1>, 1},
    {"layer_background_get_htiled", F_BackgroundGet<&B::htiled, 0>, 1},
    {"layer_background_get_vtiled", F_BackgroundGet<&B::vtiled, 0>, 1},
    {"layer_background_get_stretch", F_BackgroundGet<&B::stretch, 0>, 1},
    {"layer_background_get_xscale", F_BackgroundGet<&B::xscale, 1>, 1},
    {"layer_background_get_yscale", F_BackgroundGet<&B::yscale, 1>, 1},
    {"layer_background_get_blend", F_BackgroundGet<&B::blend, 0>, 1},
    {"layer_background_get_alpha", F_BackgroundGet<&B::alpha, 0>, 1},
    {"layer_background_get_index", F_BackgroundGet<&B::imageIndex, -1>, 1},
    {"layer_background_get_speed", F_BackgroundGet<&B::imageSpeed, 0>, 1},
    {"layer_background_get_sprite", F_BackgroundGet<&B::sprite, -1>, 1},
};

// Take care with the names: layer_sprite_change writes the sprite, while layer_sprite_index writes
// the image index. The destroy routine is the one in the background table and doesn't check the
// kind.
constexpr BuiltinSpec kSpriteBuiltins[] = {
    {"layer_sprite_get_id", F_LayerSpriteGetId, 2},
    {"layer_sprite_exists", F_ElementExists<eLayerElement_Sprite>, 2},
    {"layer_sprite_create", F_LayerSpriteCreate, 4},
    {"layer_sprite_destroy", LayerArgs_DestroyElementRoutine, 1},
    {"layer_sprite_change", F_SpriteSet<&S::sprite>, 2},
    {"layer_sprite_index", F_SpriteSet<&S::imageIndex>, 2},
    {"layer_sprite_speed", F_SpriteSet<&S::imageSpeed>, 2},
    {"layer_sprite_xscale", F_SpriteSet<&S::xscale>, 2},
    {"layer_sprite_yscale", F_SpriteSet<&S::yscale>, 2},
    {"layer_sprite_angle", F_SpriteSet<&S::angle>, 2},
    {"layer_sprite_blend", F_SpriteSet<&S::blend>, 2},
    {"layer_sprite_alpha", F_SpriteSet<&S::alpha>, 2},
    {"layer_sprite_x", F_SpriteSet<&S::x>, 2},
    {"layer_sprite_y", F_SpriteSet<&S::y>, 2},
    {"layer_sprite_get_sprite", F_SpriteGet<&S::sprite, -1>, 1},
    {"layer_sprite_get_index", F_SpriteGet<&S::imageIndex, -1>, 1},
    {"layer_sprite_get_speed", F_SpriteGet<&S::imageSpeed, 0>, 1},
    {"layer_sprite_get_xscale", F_SpriteGet<&S::xscale, 1>, 1},
    {"layer_sprite_get_yscale", F_SpriteGet<&S::yscale, 1>, 1},
    {"layer_sprite_get_angle", F_SpriteGet<&S::angle, 0>, 1},
    {"layer_sprite_get_blend", F_SpriteGet<&S::blend, 0>, 1},
    {"layer_sprite_get_alpha", F_SpriteGet<&S::alpha, 0>, 1},
    {"layer_sprite_get_x", F_SpriteGet<&S::x, 0>, 1},
    {"layer_sprite_get_y", F_SpriteGet<&S::y, 0>, 1},
};

}  // namespace

// The span owns nothing; it stays valid because the table has static storage.
std::span<const BuiltinSpec> LayerBackgroundBuiltins() { return kBackgroundBuiltins; }
std::span<const BuiltinSpec> LayerSpriteBuiltins() { return kSpriteBuiltins; }
