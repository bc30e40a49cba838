#include "game/legacy/legacy_tiles.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The element kind of a tile, as layer_get_element_type reports it.
constexpr int kTileElement = 7;

// A script that hands its tile id to one built-in and answers what the built-in answers.
TaggedValue& Forward(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                     const char* name, const kzl::Builtin& builtin) {
    kzl::Scope s(self, other, name);
    return Return(result, builtin(s, Argument(argc, args, 0)));
}

// A tile id and one more argument, handed to a setter.
TaggedValue& ForwardSet(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                        const char* name, const kzl::Builtin& builtin) {
    kzl::Scope s(self, other, name);
    return Return(result, builtin(s, Argument(argc, args, 0), Argument(argc, args, 1)));
}

// Cell k of the tile's region (left, top, width, height); 0 when the id is no tile, for which the region built-in
// answers a number rather than an array.
TaggedValue& RegionPart(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                        const char* name, int32_t k) {
    kzl::Scope s(self, other, name);
    const Value region = fn::layer_tile_get_region(s, Argument(argc, args, 0));
    if (fn::array_length_1d(s, region) != 0) return Return(result, kzl::Element(region, k));
    return Return(result, 0);
}

}  // namespace

// The depth is compared with the listed layers' depths as they are, so a depth with a fraction never matches and
// makes a new layer every time. A layer made here stays when its last tile goes and is found again.
TaggedValue& kzl_Script_tile_add(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_tile_add");
    const Value background = Argument(argc, args, 0);
    const Value left = Argument(argc, args, 1);
    const Value top = Argument(argc, args, 2);
    const Value width = Argument(argc, args, 3);
    const Value height = Argument(argc, args, 4);
    const Value x = Argument(argc, args, 5);
    const Value y = Argument(argc, args, 6);
    const Value depth = Argument(argc, args, 7);
    const Value layers = fn::layer_get_all(s);
    const Value n = fn::array_length_1d(s, layers);
    Value layer = -1;
    for (int32_t i = 0; Value(i) < n; ++i) {
        if (fn::layer_get_depth(s, kzl::Element(layers, i)) == depth) {
            layer = kzl::Element(layers, i);
            break;
        }
    }
    if (layer == -1) layer = fn::layer_create(s, depth);
    return Return(result, fn::layer_tile_create(s, layer, x, y, background, left, top, width, height));
}

// Layer by layer in list order, and in element order within a layer. The array starts as [-1], which the first
// tile overwrites, so a room without tiles answers [-1].
TaggedValue& kzl_Script_tile_get_ids(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_tile_get_ids");
    Value ids;
    kzl::SetElement(ids, 0, -1);
    int32_t count = 0;
    const Value layers = fn::layer_get_all(s);
    const Value n = fn::array_length_1d(s, layers);
    for (int32_t i = 0; Value(i) < n; ++i) {
        const Value elements = fn::layer_get_all_elements(s, kzl::Element(layers, i));
        const Value m = fn::array_length_1d(s, elements);
        for (int32_t j = 0; Value(j) < m; ++j) {
            const Value element = kzl::Element(elements, j);
            if (fn::layer_get_element_type(s, element) == kTileElement) kzl::SetElement(ids, count++, element);
        }
    }
    return Return(result, ids);
}

TaggedValue& kzl_Script_tile_delete(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_tile_delete");
    fn::layer_tile_destroy(s, Argument(argc, args, 0));
    return Return(result, 0);
}

TaggedValue& kzl_Script_tile_get_background(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    return Forward(self, other, result, argc, args, "kzl_Script_tile_get_background", fn::layer_tile_get_sprite);
}

TaggedValue& kzl_Script_tile_get_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    return Forward(self, other, result, argc, args, "kzl_Script_tile_get_x", fn::layer_tile_get_x);
}

TaggedValue& kzl_Script_tile_get_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    return Forward(self, other, result, argc, args, "kzl_Script_tile_get_y", fn::layer_tile_get_y);
}

TaggedValue& kzl_Script_tile_get_xscale(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    return Forward(self, other, result, argc, args, "kzl_Script_tile_get_xscale", fn::layer_tile_get_xscale);
}

TaggedValue& kzl_Script_tile_get_yscale(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    return Forward(self, other, result, argc, args, "kzl_Script_tile_get_yscale", fn::layer_tile_get_yscale);
}

TaggedValue& kzl_Script_tile_get_alpha(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    return Forward(self, other, result, argc, args, "kzl_Script_tile_get_alpha", fn::layer_tile_get_alpha);
}

TaggedValue& kzl_Script_tile_get_blend(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    return Forward(self, other, result, argc, args, "kzl_Script_tile_get_blend", fn::layer_tile_get_blend);
}

// The depth of the layer holding the element, whatever its kind; -1 when the id names no element.
TaggedValue& kzl_Script_tile_get_depth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_tile_get_depth");
    return Return(result, fn::layer_get_depth(s, fn::layer_get_element_layer(s, Argument(argc, args, 0))));
}

TaggedValue& kzl_Script_tile_get_left(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    return RegionPart(self, other, result, argc, args, "kzl_Script_tile_get_left", 0);
}

TaggedValue& kzl_Script_tile_get_top(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    return RegionPart(self, other, result, argc, args, "kzl_Script_tile_get_top", 1);
}

TaggedValue& kzl_Script_tile_get_width(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    return RegionPart(self, other, result, argc, args, "kzl_Script_tile_get_width", 2);
}

TaggedValue& kzl_Script_tile_get_height(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    return RegionPart(self, other, result, argc, args, "kzl_Script_tile_get_height", 3);
}

TaggedValue& kzl_Script_tile_set_alpha(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    return ForwardSet(self, other, result, argc, args, "kzl_Script_tile_set_alpha", fn::layer_tile_alpha);
}

TaggedValue& kzl_Script_tile_set_blend(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    return ForwardSet(self, other, result, argc, args, "kzl_Script_tile_set_blend", fn::layer_tile_blend);
}

TaggedValue& kzl_Script_tile_set_scale(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_tile_set_scale");
    const Value id = Argument(argc, args, 0);
    fn::layer_tile_xscale(s, id, Argument(argc, args, 1));
    fn::layer_tile_yscale(s, id, Argument(argc, args, 2));
    return Return(result, 0);
}
