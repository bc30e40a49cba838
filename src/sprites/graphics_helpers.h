// Small routines the graphics built-ins share: the sprite-and-subimage reader of the sprite draw built-ins and the
// colour channels for compiled code; array results and pixel fixes come with it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/array_results.h"
#include "core/debug_console.h"
#include "core/value_array.h"
#include "core/tagged_value.h"
#include "graphics/batcher.h"
#include "graphics/pixels.h"

class CInstance;
class CSprite;

// Argument 1 is the subimage (below 0: the floor of self's image index), argument 0 the sprite. False, with
// "Trying to draw non-existing sprite." reported, when the sprite does not exist.
bool Sprite_ReadDrawArgs(CInstance* self, TaggedValue* args, CSprite*& sprite, int32_t& subimage);

// The channels of a 0xBBGGRR colour.
int32_t ColourGetRed_Direct(int64_t colour);
int32_t ColourGetGreen_Direct(int64_t colour);
int32_t ColourGetBlue_Direct(int64_t colour);

// The array argument of the *_prefetch_multi and *_flush_multi built-ins: a flush first draws what is batched, then
// visit(entry) runs for each real entry in order (other entries are reported by position). False, with
// notAnArray (a format taking the built-in's name) or "array parameter invalid" written, for a bad argument, and
// when visit answers false.
template <typename Visit>
bool ResidencyList_Walk(const TaggedValue& arg, const char* name, const char* notAnArray, bool prefetch, Visit visit) {
    if ((arg.kind & VALUE_KIND_MASK) != VALUE_ARRAY) {
        DebugConsole().Output(notAnArray, name);
        return false;
    }
    const ValueArray* array = arg.arr;
    if (array == nullptr || array->rows == nullptr || array->rowCount != 1) {
        DebugConsole().Output("%s: array parameter invalid\n", name);
        return false;
    }
    if (!prefetch) GR_Batch_Flush();
    const ValueArrayRow& row = array->rows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        TaggedValue& cell = row.cells[i];
        if ((cell.kind & VALUE_KIND_MASK) != VALUE_REAL) {
            DebugConsole().Output("%s: array entry %d has wrong type\n", name, i);
            continue;
        }
        if (!visit(cell)) return false;
    }
    return true;
}
