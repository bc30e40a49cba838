/*
 * Gives game code the older numbered background properties on top of layers. A property call has
 * the finder turn the slot into an [element, layer, flag] array, making the layer if needed, and
 * passes it to the internal getter or setter, which picks Read, Write or Rebuild by code. No ids
 * are kept here between calls: the room's layers are the state, looked up by name each time. A
 * foreground change replaces both layer and element, so ids held from before it no longer serve.
 * The colour functions work on the colour layer's element alone.
 */
#include "game/legacy/legacy_backgrounds.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/legacy/compatibility_backgrounds.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The property codes of the older per-background variables.
enum PropertyCode : int64_t {
    // Callers pass these codes as plain numbers, so the order is fixed: counting starts at 0 here
    // and ends at 14 with kAlpha. An entry put in between would shift the meaning of every later
    // code.
    kVisible,
    kForeground,
    kIndex,
    kX,
    kY,
    kWidth,
    kHeight,
    kHtiled,
    kVtiled,
    kXscale,
    // The element's stretch setting has no code between scale and speed, so it cannot be reached
    // through a property; Rebuild still has to carry it over.
    kYscale,
    kHspeed,
    kVspeed,
    kBlend,
    kAlpha,
};

// A code selects the whole number it truncates to.
int64_t Code(const Value& code) { return code.Int64(); }

// Position, scroll speed and visibility are the layer's; the image and its drawing settings the element's.
Value Read(kzl::Scope& s, int64_t code, const Value& element, const Value& layer, const Value& flag) {
    switch (code) {
        case kVisible:
            // A slot made by default reads 1 here although its element is hidden, because only the
            // layer is asked.
            return fn::layer_get_visible(s, layer);
        case kForeground:
            // The flag comes from the layer's name, by way of the finder; neither the layer nor
            // the element is asked for it.
            return flag;
        case kIndex:
            return fn::layer_background_get_sprite(s, element);
        case kX:
            return fn::layer_get_x(s, layer);
        case kY:
            return fn::layer_get_y(s, layer);
        case kWidth:
            // The size is the sprite's own, so the element's scale does not enter into it: an
            // image 8 wide reads 8 at xscale 2 as well. Without an image it reads -1.
            return fn::sprite_get_width(s, fn::layer_background_get_sprite(s, element));
        case kHeight:
            return fn::sprite_get_height(s, fn::layer_background_get_sprite(s, element));
        case kHtiled:
            return fn::layer_background_get_htiled(s, element);
        case kVtiled:
            return fn::layer_background_get_vtiled(s, element);
        case kXscale:
            return fn::layer_background_get_xscale(s, element);
        case kYscale:
            return fn::layer_background_get_yscale(s, element);
        case kHspeed:
            return fn::layer_get_hspeed(s, layer);
        case kVspeed:
            return fn::layer_get_vspeed(s, layer);
        case kBlend:
            return fn::layer_background_get_blend(s, element);
        case kAlpha:
            return fn::layer_background_get_alpha(s, element);
        default:
            // The same -1 is a proper answer for kIndex on a slot without an image, so the value
            // alone does not mark an unknown code.
            return -1;
    }
}

// A foreground becomes a background or back on a new layer of the slot with every setting of the old one; the
// element shows as the old layer did.
void Rebuild(kzl::Scope& s, const Value& slot, const Value& v, const Value& element, const Value& layer,
             const Value& flag) {
    // Both sides are rounded before the comparison, but the creator takes only an exact 1 as
    // foreground. Writing 0.6 over flag 0 therefore compares 1 with 0, goes on to rebuild, and
    // yields a background again with new ids.
    if (fn::round(s, v) == fn::round(s, flag)) return;
    // Every old setting is read while the arguments are evaluated, before the creator runs and
    // destroys the old layer. The order must match the creator's fifteen parameters; a setting
    // left out here would be lost in the switch.
    kzl::CallScript(s, kzl_Script___background_set_element, slot, fn::layer_get_visible(s, layer), v,
                    fn::layer_background_get_sprite(s, element), fn::layer_get_x(s, layer), fn::layer_get_y(s, layer),
                    fn::layer_background_get_htiled(s, element), fn::layer_background_get_vtiled(s, element),
                    fn::layer_background_get_xscale(s, element), fn::layer_background_get_yscale(s, element),
                    fn::layer_background_get_stretch(s, element), fn::layer_get_hspeed(s, layer),
                    fn::layer_get_vspeed(s, layer), fn::layer_background_get_blend(s, element),
                    fn::layer_background_get_alpha(s, element));
}

// Visibility goes to both the layer and the element; a new image that exists comes unblended and opaque. Width and
// height are read only.
void Write(kzl::Scope& s, int64_t code, const Value& v, const Value& element, const Value& layer) {
    switch (code) {
        case kVisible:
            // Both calls are needed: Read answers from the layer, while a default slot's element
            // starts hidden and would stay so under a visible layer.
            fn::layer_set_visible(s, layer, v);
            fn::layer_background_visible(s, element, v);
            break;
        case kIndex:
            fn::layer_background_change(s, element, v);
            // A number that names no sprite is still stored as the image but leaves blend and
            // alpha alone. To give an image its own tint, write the image first and codes 13 and
            // 14 after it, or this reset wipes them.
            if (fn::sprite_exists(s, v)) {
                fn::layer_background_blend(s, element, kWhite);
                fn::layer_background_alpha(s, element, 1);
            }
            break;
        case kX:
            fn::layer_x(s, layer, v);
            break;
        case kY:
            fn::layer_y(s, layer, v);
            break;
        case kHtiled:
            fn::layer_background_htiled(s, element, v);
            break;
        case kVtiled:
            fn::layer_background_vtiled(s, element, v);
            break;
        case kXscale:
            fn::layer_background_xscale(s, element, v);
            break;
        case kYscale:
            fn::layer_background_yscale(s, element, v);
            break;
        case kHspeed:
            fn::layer_hspeed(s, layer, v);
            break;
        case kVspeed:
            fn::layer_vspeed(s, layer, v);
            break;
        case kBlend:
            fn::layer_background_blend(s, element, v);
            break;
        case kAlpha:
            fn::layer_background_alpha(s, element, v);
            break;
        // Width, height and unknown codes end here without effect. kForeground does not reach this
        // function, as the internal setter sends it to Rebuild.
        default:
            break;
    }
}

// Element 0 of the colour layer, made when there is none; -1 only for a colour layer emptied of its element.
Value ColourElement(kzl::Scope& s) {
    // A missing colour layer is built by this call, which also moves the slot layers to their
    // planned depths.
    return kzl::Element(kzl::CallScript(s, kzl_Script___background_get_colour_element), 0);
}

}  // namespace

// Even a read can change the room: a slot without a layer gets one from the finder, and that build
// lays out the other compatibility layers again.
TaggedValue& kzl_Script___background_get(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___background_get");
    const Value code = Argument(argc, args, 0);
    const Value slot = Argument(argc, args, 1);
    const Value found = kzl::CallScript(s, kzl_Script___background_get_element, slot);
    return Return(result, kzl::CallScript(s, kzl_Script___background_get_internal, code, slot, found));
}

// The read-back gets the found array the write used; after a rebuild that array names a destroyed layer, and the
// read finds the new one.
TaggedValue& kzl_Script___background_set(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___background_set");
    const Value code = Argument(argc, args, 0);
    const Value slot = Argument(argc, args, 1);
    const Value value = Argument(argc, args, 2);
    const Value found = kzl::CallScript(s, kzl_Script___background_get_element, slot);
    kzl::CallScript(s, kzl_Script___background_set_internal, code, slot, value, found);
    // The answer is what the property reads now and not the value passed in, so writing 50 to the
    // width of an image 8 wide returns 8.
    return Return(result, kzl::CallScript(s, kzl_Script___background_get_internal, code, slot, found));
}

// Trusts the array it is given only while the element still exists on that layer; otherwise it
// searches again by slot, once.
TaggedValue& kzl_Script___background_get_internal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___background_get_internal");
    const Value code = Argument(argc, args, 0);
    const Value slot = Argument(argc, args, 1);
    Value found = Argument(argc, args, 2);
    // The -1 test comes first, so the existence check is reached only with an element id to ask
    // about.
    if (kzl::Element(found, 0) == -1 ||
        fn::layer_background_exists(s, kzl::Element(found, 1), kzl::Element(found, 0)) == 0) {
        found = kzl::CallScript(s, kzl_Script___background_get_element, slot);
        // Still -1 after the new search means that the slot's layer is there but holds no
        // background element. The finder makes no replacement in that case, so there is nothing to
        // read.
        if (kzl::Element(found, 0) == -1) return Return(result, -1);
    }
    return Return(result, Read(s, Code(code), kzl::Element(found, 0), kzl::Element(found, 1), kzl::Element(found, 2)));
}

// The found array comes fresh from the finder, so only a missing element is looked for.
TaggedValue& kzl_Script___background_set_internal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___background_set_internal");
    const Value code = Argument(argc, args, 0);
    const Value slot = Argument(argc, args, 1);
    const Value value = Argument(argc, args, 2);
    const Value found = Argument(argc, args, 3);
    const Value element = kzl::Element(found, 0);
    // With no element the write is dropped. The return value is -1 either way, so a caller learns
    // the outcome only by reading the property back.
    if (element != -1) {
        // Being a foreground is part of the layer's name, so it takes a new layer where the other
        // properties need only a setter.
        if (Code(code) == kForeground) {
            Rebuild(s, slot, value, element, kzl::Element(found, 1), kzl::Element(found, 2));
        } else {
            Write(s, Code(code), value, element, kzl::Element(found, 1));
        }
    }
    return Return(result, -1);
}

// Asks the element and not the layer, unlike property 0 of a slot. The first call in a room
// without a colour layer makes a hidden one and so answers 0.
TaggedValue& kzl_Script___background_get_showcolour(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                    TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script___background_get_showcolour");
    const Value element = ColourElement(s);
    if (element == -1) return Return(result, 0);
    return Return(result, fn::layer_background_get_visible(s, element));
}

// The colour is the blend of a stretched background that has no sprite. Setting it does not show
// it: a newly made colour layer's element stays hidden until the showcolour setter turns it on.
TaggedValue& kzl_Script___background_set_colour(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___background_set_colour");
    const Value colour = Argument(argc, args, 0);
    const Value element = ColourElement(s);
    // Setting black also returns 0, so this result does not by itself tell a missing element from
    // success.
    if (element == -1) return Return(result, 0);
    fn::layer_background_blend(s, element, colour);
    return Return(result, colour);
}

// Returns the value as passed, without reading it back; 0 comes back for a missing element as well
// as for hiding the colour.
TaggedValue& kzl_Script___background_set_showcolour(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script___background_set_showcolour");
    const Value shown = Argument(argc, args, 0);
    const Value element = ColourElement(s);
    if (element == -1) return Return(result, 0);
    fn::layer_background_visible(s, element, shown);
    return Return(result, shown);
}

// A background's image is a sprite here, so the number is looked up among the sprites and no slot
// or layer is touched.
TaggedValue& kzl_Script_background_get_name(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_background_get_name");
    return Return(result, fn::sprite_get_name(s, Argument(argc, args, 0)));
}

// Nothing calls it; it is kept for the script table.
TaggedValue& kzl_Script___init_background(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    return Return(result, 0);
}
