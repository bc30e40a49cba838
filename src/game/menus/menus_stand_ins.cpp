/*
 * Takes the room from argument 0, passes it to room_goto and answers 0 through the caller's result
 * slot.
 */
#include "game/menus/menus_stand_ins.h"

#include "core/game_code.h"
#include "game/game_builtins.h"

TaggedValue& kzl_Script_RoomGoto(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomGoto");
    fn::room_goto(s, kzl::Argument(argc, args, 0));
    return kzl::Return(result, 0);
}
