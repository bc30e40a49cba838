#include "game/levels/board_blank_rectangle.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/utility/view_geometry.h"

using kzl::Argument;
using kzl::Return;

TaggedValue& kzl_Script_GameBoardDrawBlankRectangle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GameBoardDrawBlankRectangle");
    fn::draw_set_alpha(s, Argument(argc, args, 0));
    fn::draw_set_colour(s, Argument(argc, args, 1));
    fn::draw_rectangle(s, kzl::CallScript(s, kzl_Script_VX, 0), kzl::CallScript(s, kzl_Script_VY, 0),
                       kzl::CallScript(s, kzl_Script_VXW, 0), kzl::CallScript(s, kzl_Script_VYH, 0), false);
    fn::draw_set_alpha(s, 1);
    return Return(result, 0);
}
