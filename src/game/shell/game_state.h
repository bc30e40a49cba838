// The game state and the start of each room. GState is a bit set: 1 play runs, 2 paused, 4 the level is over (6,
// both halted states, is a mask only). Every room runs at the shell's speed on a fitted canvas; the game room also
// gets its parallax factors, a fresh room heartbeat, the next track of its play-list and the state READY.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainSetGState(state): GState becomes the argument, whatever it is, and the log names it.
TaggedValue& kzl_Script_MainSetGState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
// MainRoomStart(): the room settings of every room, and the game room's start of play.
TaggedValue& kzl_Script_MainRoomStart(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// ObjMain's Room Start event: a trace line, then MainRoomStart.
void kzl_Object_ObjMain_Other_4(CInstance* self, CInstance* other);
