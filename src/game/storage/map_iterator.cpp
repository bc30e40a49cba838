/*
 * Walks a map one entry at a time, with the whole state of the walk kept in a script array. One
 * script both creates and advances the iterator, told apart by the number of arguments, and two
 * more read the current key and value out of the array. A loop advances first and reads
 * afterwards.
 */
#include "game/storage/map_iterator.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Element;
using kzl::Return;
using kzl::Value;

namespace {

enum IteratorElement : int32_t { kSteps, kCount, kKey, kMap, kValue };

}  // namespace

// Advancing writes into the caller's array itself (array_set_pre changes the array in place for every holder).
TaggedValue& kzl_Script_iter(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_iter");
    if (argc >= 2) {
        const Value map = Argument(argc, args, 0);
        Value it;
        // Writing the highest index first brings the array to all five elements before the others
        // are filled.
        kzl::SetElement(it, kValue, Value());
        kzl::SetElement(it, kMap, map);
        kzl::SetElement(it, kKey, fn::ds_map_find_first(s, map));
        kzl::SetElement(it, kCount, fn::ds_map_size(s, map));
        kzl::SetElement(it, kSteps, 0);
        kzl::SetElement(it, kValue, fn::ds_map_find_value(s, map, Element(it, kKey)));
        return Return(result, it);
    }
    const Value it = Argument(argc, args, 0);
    // The bound is the count taken at creation, so entries added during the walk do not lengthen
    // it.
    if (!(Element(it, kSteps) < Element(it, kCount))) return Return(result, 0);
    // With no steps taken the iterator already stands on the first entry. For keys a and b, the
    // first advance stays on a, the second moves to b and the third answers 0.
    if (Element(it, kSteps) != 0) {
        // The key has to move before the value, because the value is looked up under the key now
        // in the array.
        fn::array_set_pre(s, it, kKey, fn::ds_map_find_next(s, Element(it, kMap), Element(it, kKey)));
        fn::array_set_pre(s, it, kValue, fn::ds_map_find_value(s, Element(it, kMap), Element(it, kKey)));
    }
    fn::array_set_pre(s, it, kSteps, Element(it, kSteps) + 1);
    return Return(result, 1);
}

TaggedValue& kzl_Script_iterkey(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_iterkey");
    return Return(result, Element(Argument(argc, args, 0), kKey));
}

TaggedValue& kzl_Script_iterval(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_iterval");
    return Return(result, Element(Argument(argc, args, 0), kValue));
}
