#include "game/utility/value_map.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// Cell [row, column] of a two-dimensional array, each index truncated to a whole number.
int32_t Cell(const Value& row, const Value& column) {
    return static_cast<int32_t>(row.Int64() * ARRAY_INDEX_STRIDE + column.Int64());
}

}  // namespace

// A map with no cell (rows or columns 0 or less) is the real 0. The blank and invalid values become the globals
// of the last map made.
TaggedValue& kzl_Script_MMapCreate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MMapCreate");
    Return(result, 0);
    const Value rows = Argument(argc, args, 0);
    const Value columns = Argument(argc, args, 1);
    s.Global(var::MMapBlankVal) = Argument(argc, args, 2);
    s.Global(var::MMapInvalidVal) = Argument(argc, args, 3);
    Value map = 0;
    for (Value i = 0; i < rows; i += 1) {
        for (Value j = 0; j < columns; j += 1) kzl::SetElement(map, Cell(i, j), s.Global(var::MMapBlankVal));
    }
    return Return(result, map);
}

// A position outside the map (by the height and by the length of row 0) writes nothing; the map is returned
// either way.
TaggedValue& kzl_Script_MMapSet(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MMapSet");
    Return(result, 0);
    Value m = Argument(argc, args, 0);
    const Value row = Argument(argc, args, 1);
    const Value column = Argument(argc, args, 2);
    if (row < fn::array_height_2d(s, m) && row >= 0 && column < fn::array_length_2d(s, m, 0) && column >= 0) {
        kzl::SetElement(m, Cell(row, column), Argument(argc, args, 3));
    }
    return Return(result, m);
}
