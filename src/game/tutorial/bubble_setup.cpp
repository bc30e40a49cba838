/*
 * Replaces the speech bubble on show with a new one sized to its caption. The caption is split at
 * "#" to find the widest line, the old bubble is destroyed, and the new one is measured in its own
 * font before its position, texts and life timer are filled in. BubbleBoxInst names the bubble on
 * show, or is kNoone when the wanted target does not exist.
 */
#include "game/tutorial/bubble_setup.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/units/unit_member.h"
#include "game/utility/text_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The first line is measured with this suffix, which leaves room for the close button beside it.
constexpr const char* kBubbleFirstLineSuffix = "XX";
// One line's height is that of this sample, and the lines stand this fraction of it apart.
constexpr const char* kBubbleLineSample = "TXT";
constexpr double kBubbleLineSpacing = 0.8;
constexpr int kSetupRestoredFont = 1;
// The top-left coordinate that asks for the bubble to be centred on its axis.
constexpr int kBubbleCentred = -1;

}  // namespace

TaggedValue& kzl_Script_SetupBubbleBox(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetupBubbleBox");
    const Value life = Argument(argc, args, 0);
    const Value fill = Argument(argc, args, 1);
    Value topX = Argument(argc, args, 2);
    Value topY = Argument(argc, args, 3);
    const Value interruptable = Argument(argc, args, 4);
    const Value caption = Argument(argc, args, 5);
    const Value target = Argument(argc, args, 6);
    const Value targetX = Argument(argc, args, 7);
    const Value targetY = Argument(argc, args, 8);

    // The event count and the timer are updated even when the bubble is dropped at the end for
    // want of its target.
    s.Global(var::TrainEventIndex) = Value(s.Global(var::TrainEventIndex)) + 1;
    s.Self(var::_TrainTimer) = s.Global(var::RoomHeartBeat);

    // The widest line, in the font of the caller; of equally wide lines the first wins.
    Value lines = kzl::CallScript(s, kzl_Script_StringSplitToArray, caption, "#");
    const Value count = fn::array_length_1d(s, lines);
    Value widest("");
    for (int32_t i = 0; i < count.Real(); ++i) {
        // Only the split lines get the suffix; the bubble stores the caption itself, without it.
        if (i == 0) kzl::SetElement(lines, 0, kzl::Element(lines, 0) + kBubbleFirstLineSuffix);
        const Value line = kzl::Element(lines, i);
        if (fn::string_width(s, line) > fn::string_width(s, widest)) widest = line;
    }

    const Value shown = s.Global(var::BubbleBoxInst);
    // This must come before BubbleBoxInst is overwritten, since the old id is taken from there.
    // Bubbles that the global does not name stay open.
    if (shown != kNoone) fn::instance_destroy(s, shown);
    const Value bubble = kzl::CallScript(s, kzl_Script_instance_create, topX, topY, objects::ObjBubbleFrame);
    s.Self(var::inst) = bubble;
    s.Global(var::BubbleBoxInst) = bubble;

    // The font is read from the bubble, so the final size can be taken only once the instance
    // exists.
    fn::draw_set_font(s, kzl::Member(bubble, var::_Font));
    const Value w = fn::string_width(s, widest);
    // Two lines with a sample height of 20 give 2 * 20 * 0.8 = 32.
    const Value h = fn::round(s, count * fn::string_height(s, kBubbleLineSample) * kBubbleLineSpacing);
    fn::draw_set_font(s, kSetupRestoredFont);

    WithEach(s, bubble, "kzl_Script_SetupBubbleBox", [&](kzl::Scope& b) {
        // Each axis is centred on its own. A view 1024 wide and a text 200 wide give x = 412; the
        // instance was created at -1, so its x is set again as well as _TopX below.
        if (topX == kBubbleCentred) {
            topX = kzl::Div(s.Global(var::ViewWidth) - w, 2);
            b.SetVar(builtin_var::x, topX);
        }
        if (topY == kBubbleCentred) {
            topY = kzl::Div(s.Global(var::ViewHeight) - h, 2);
            b.SetVar(builtin_var::y, topY);
        }
        b.Self(var::_FillColor) = fill;
        b.Self(var::_Caption) = caption;
        b.Self(var::_TopX) = topX;
        b.Self(var::_TopY) = topY;
        b.Self(var::_Width) = w;
        b.Self(var::_Height) = h;
        b.Self(var::_Interruptable) = interruptable;
        b.Self(var::_TargetInst) = target;
        // Life is given in seconds and the alarm counts steps: 6 at a room speed of 50 is 300
        // steps.
        b.SetVar(builtin_var::alarm, life * b.Var(builtin_var::room_speed), 0);
        // The fixed target point is stored only when there is no target instance to point at.
        if (target == kNoone) {
            b.Self(var::_TargetX) = targetX;
            b.Self(var::_TargetY) = targetY;
        }
    });
    // A target that is named but no longer exists leaves nothing to point at, so the new bubble is
    // removed and the global cleared.
    if (target != kNoone && !fn::instance_exists(s, target)) {
        fn::instance_destroy(s, s.Global(var::BubbleBoxInst));
        s.Global(var::BubbleBoxInst) = kNoone;
    }
    return Return(result, 0);
}
