// The records that carry a chunk room's content to the board. CfgObjArr and CfgTileArr are script arrays whose slots
// hold either the number 0 (no record) or the handle of a string-keyed map; an empty map is no record either. The
// records of every chunk room of the level follow one another, room by room in the order of the visits, with the
// section folded into x.
//
// An object record: "t" the object's name, "x" and "y" its place on the board, "xs" and "ys" its scales, "b" its
// tint (`_ImageBlend`), "a" its opacity (`_ImageAlpha`), "s" its species look (`_Spec`), "f" its family (`_Fam`).
// A tile record: "tN" the name of its image, "tX" and "tY" its place, "tL", "tT", "tW", "tH" its region in the
// image, "tB" its tint, "tA" its opacity, "tD" the depth of its layer, "tXS" and "tYS" its scales.
#pragma once

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game_asset_indices.h"

// Whether the object is a board object the chunks carry: its own parent is one of the four parents of units, blocks
// and decorations. An object further down their trees does not count.
inline bool ChunkRecord_IsUnitKind(kzl::Scope& s, const kzl::Value& object) {
    const kzl::Value parent = fn::object_get_parent(s, object);
    return parent == objects::ObjParentUnit || parent == objects::ObjParentBlock ||
           parent == objects::ObjParentDeco || parent == objects::ObjGrandParent;
}

// Whether the slot's value is a record: neither the number 0, whatever map has that handle, nor an empty map.
inline bool ChunkRecord_Holds(kzl::Scope& s, const kzl::Value& slot) {
    return slot != 0 && !static_cast<bool>(fn::ds_map_empty(s, slot));
}
