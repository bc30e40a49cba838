// The active region: a board is many views wide, and only the instances in a band around view 0 take part in the
// game. The band spans the playable stage from y 0 to StageBottom + 32 and the view's width plus 64 pixels on each
// side; it follows the view in 32-pixel columns. ActiveRect holds it as a rectangle of eight numbers (left, top,
// width, height, then the least and greatest left and top edges), or 0 while no level has set one up.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// LevelRoomSpawn(init): in the game room while the game runs (and DebugDeact is not 1), sets the band up when init
// is true and none exists, then moves an existing band after the view, switching on the strip the view has come
// to and off the strip it has left. Only board objects (ObjGrandParent's descendants) are switched off. Answers 0.
TaggedValue& kzl_Script_LevelRoomSpawn(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
