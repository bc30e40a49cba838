/*
 * Script functions over lists, maps, grids and arrays: membership tests that answer 1 or 0,
 * removal of an item, a bounds check, one-line debug dumps, and copies between list and array.
 * Each one opens a Scope, takes its container from argument 0 and works on it through the
 * builtins, keeping no state between calls. Maps are walked from the first key by asking for the
 * one after the current key, so a walk relies on the map staying unchanged meanwhile.
 */
#include "game/utility/ds_helpers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/shell/game_log.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

// The list's own search, with the data-structure precision.
TaggedValue& kzl_Script_IsInList(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsInList");
    const Value list = Argument(argc, args, 0);
    if (fn::ds_list_empty(s, list) > 0.5) return Return(result, 0);
    // The search gives a position, or -1 when nothing matches. Position 0 is a hit too, so the
    // test is against -1 and not for a positive number.
    return Return(result, fn::ds_list_find_index(s, list, Argument(argc, args, 1)) != -1 ? 1 : 0);
}

// Row 0 of the array, compared with the epsilon; a value that is no array holds nothing.
TaggedValue& kzl_Script_IsInArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsInArray");
    const Value array = Argument(argc, args, 0);
    const Value value = Argument(argc, args, 1);
    for (int32_t i = 0; Value(i) < fn::array_length_1d(s, array); ++i) {
        // In row 0 the packed index is the column itself, so i needs no row part.
        if (kzl::Element(array, i) == value) return Return(result, 1);
    }
    return Return(result, 0);
}

// Walks the keys in the map's own order rather than searching by hash.
TaggedValue& kzl_Script_IsKeyInMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsKeyInMap");
    const Value map = Argument(argc, args, 0);
    const Value key = Argument(argc, args, 1);
    if (fn::ds_map_empty(s, map)) return Return(result, 0);
    const Value n = fn::ds_map_size(s, map);
    Value k = fn::ds_map_find_first(s, map);
    // Stops at the key or after n steps. With keys a and b, looking for b stops at i = 1 with k =
    // b; looking for c steps past b to undefined and ends at i = 2, so the comparison below gives
    // 0.
    for (Value i = 0; i < n && k != key; i += 1) k = fn::ds_map_find_next(s, map, k);
    return Return(result, k == key ? 1 : 0);
}

TaggedValue& kzl_Script_IsValueInMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsValueInMap");
    const Value map = Argument(argc, args, 0);
    const Value value = Argument(argc, args, 1);
    if (fn::ds_map_empty(s, map)) return Return(result, 0);
    const Value n = fn::ds_map_size(s, map);
    Value k = fn::ds_map_find_first(s, map);
    // Replaced on the first pass, because an empty map has already returned above.
    Value v = -4;
    for (Value i = 0; i < n; i += 1) {
        // The value is compared before k moves on. After a break v is the match; after a full walk
        // it is the last value seen, already found unequal, so the final comparison tells the two
        // endings apart.
        v = fn::ds_map_find_value(s, map, k);
        if (v == value) break;
        k = fn::ds_map_find_next(s, map, k);
    }
    return Return(result, v == value ? 1 : 0);
}

// Only the first equal item goes.
TaggedValue& kzl_Script_DeleteListItem(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DeleteListItem");
    const Value list = Argument(argc, args, 0);
    const Value position = fn::ds_list_find_index(s, list, Argument(argc, args, 1));
    // Without the test an absent item would pass -1 on as a position. The items behind the deleted
    // one move down by one: deleting 3 from 3, 7, 3 leaves 7, 3, and positions held from before no
    // longer fit.
    if (position != -1) fn::ds_list_delete(s, list, position);
    return Return(result, 0);
}

// 0 <= x < width and 0 <= y < height; a bad position costs a warning line (x is tested first).
TaggedValue& kzl_Script_DsGridValidate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DsGridValidate");
    const Value grid = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    // For a grid 4 wide and 3 high, (3, 2) gives 1, (4, 0) warns about x with the limit 4, and (0,
    // 3) warns about y with the limit 3. (4, 9) is reported for x alone.
    if (!(x < 0) && x < fn::ds_grid_width(s, grid)) {
        if (!(y < 0) && y < fn::ds_grid_height(s, grid)) return Return(result, 1);
        kzl::CallScript(
            s, kzl_Script_WLog,
            Value("@DsGridValidate Grid Y index Out Of bounds ") + fn::string(s, y) + " should be > 0 and < ",
            fn::ds_grid_height(s, grid));
        return Return(result, 0);
    }
    kzl::CallScript(s, kzl_Script_WLog,
                    Value("@DsGridValidate Grid X index Out Of bounds ") + fn::string(s, x) + " should be > 0 and < ",
                    fn::ds_grid_width(s, grid));
    return Return(result, 0);
}

// "Prey: 3,7,": every item is followed by a comma.
TaggedValue& kzl_Script_DisplayDsList(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayDsList");
    const Value list = Argument(argc, args, 0);
    Value line = Argument(argc, args, 1) + ": ";
    // An empty list skips the loop and still prints its title, as "Prey: ".
    for (Value i = 0; i < fn::ds_list_size(s, list); i += 1) {
        line = line + fn::string(s, fn::ds_list_find_value(s, list, i)) + ",";
    }
    fn::show_debug_message(s, line);
    return Return(result, 0);
}

// "Cfg  a: 1, ": the title, two blanks, and every pair followed by a comma and a blank.
TaggedValue& kzl_Script_DisplayDsMap(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayDsMap");
    const Value map = Argument(argc, args, 0);
    const Value head = Argument(argc, args, 1) + " ";
    Value body(" ");
    // The walk ends at the undefined key that follows the last one. An empty map gives undefined
    // at once, so only the title and the two blanks are printed.
    for (Value k = fn::ds_map_find_first(s, map); !fn::is_undefined(s, k); k = fn::ds_map_find_next(s, map, k)) {
        body = body + fn::string(s, k) + ": " + fn::string(s, fn::ds_map_find_value(s, map, k)) + ", ";
    }
    fn::show_debug_message(s, head + body);
    return Return(result, 0);
}

// A new array of the items; an empty list gives undefined, not an empty array.
TaggedValue& kzl_Script_list_to_array(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_list_to_array");
    const Value list = Argument(argc, args, 0);
    const Value n = fn::ds_list_size(s, list);
    // Stays undefined until the first SetElement turns it into an array, which is why an empty
    // list does not give an array.
    Value array;
    for (int32_t i = 0; Value(i) < n; ++i) kzl::SetElement(array, i, fn::ds_list_find_value(s, list, i));
    return Return(result, array);
}

// A new list (the caller's to destroy) of row 0 of the array.
TaggedValue& kzl_Script_array_to_list(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_array_to_list");
    const Value array = Argument(argc, args, 0);
    const Value list = fn::ds_list_create(s);
    const Value n = fn::array_length_1d(s, array);
    // Ascending order matters: each set lands exactly one past the current end and lengthens the
    // list by one item. For {5, 8}, position 0 takes 5 and position 1 takes 8, with no gap to
    // fill.
    for (int32_t i = 0; Value(i) < n; ++i) fn::ds_list_set(s, list, i, kzl::Element(array, i));
    return Return(result, list);
}
