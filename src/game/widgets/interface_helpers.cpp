#include "game/widgets/interface_helpers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr double kReferenceDpi = 120;  // the dots per inch at which the scale is 1
constexpr int kDisplayWidthProperty = 2;          // the legacy view property codes
constexpr int kDisplayHeightProperty = 3;

// The four comparisons are script comparisons, each within the run's epsilon: a point on an edge, or nearer to it
// than that, is outside. They stop at the first that fails.
bool StrictlyInside(const Value& x, const Value& y, const Value& x1, const Value& y1, const Value& x2,
                    const Value& y2) {
    return x > x1 && y > y1 && x < x2 && y < y2;
}

}  // namespace

TaggedValue& kzl_Script_dpi(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_dpi");
    return Return(result, fn::sqrt(s, fn::display_get_dpi_x(s) * fn::display_get_dpi_y(s)) / kReferenceDpi);
}

TaggedValue& kzl_Script_adjust_view(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_adjust_view");
    s.Global(var::display_w) = kzl::CallScript(s, kzl_Script___view_get, kDisplayWidthProperty, 0);
    s.Global(var::display_h) = kzl::CallScript(s, kzl_Script___view_get, kDisplayHeightProperty, 0);
    return Return(result, 0);
}

TaggedValue& kzl_Script_in_bounds(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_in_bounds");
    const bool inside = StrictlyInside(Argument(argc, args, 0), Argument(argc, args, 1), Argument(argc, args, 2),
                                       Argument(argc, args, 3), Argument(argc, args, 4), Argument(argc, args, 5));
    return Return(result, inside ? 1 : 0);
}

TaggedValue& kzl_Script_in_rectangle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_in_rectangle");
    const bool inside = StrictlyInside(s.Global(var::UnivX), s.Global(var::UnivY), Argument(argc, args, 0),
                                       Argument(argc, args, 1), Argument(argc, args, 2), Argument(argc, args, 3));
    return Return(result, inside ? 1 : 0);
}
