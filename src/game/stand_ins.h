// Stand-ins for game scripts that later work writes, each under the script's own name and answering the neutral
// value.
#pragma once

#include <vector>

#include "core/code_link.h"
#include "core/tagged_value.h"

// UStateToStr(state): the short text of a unit in a state, for log lines. Answers the state's number as text.
TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// inputbox_set_text(box, text): shows the text in an input box. Answers 0 and shows nothing.
TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);

// LevelSetup(type): builds the level tables; type 0 fills LevelThemeColorArr. Answers 0 and fills nothing.
TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);

// RoomChunkNameReset(): clears the level's table of chunk room names. Answers 0 and clears nothing.
TaggedValue& kzl_Script_RoomChunkNameReset(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);

// GameStateToStr(state): the name of a game state, "READY", "PAUSE", "DONE" or "NOT_READY", and "UNKNOWN" for any
// other value.
TaggedValue& kzl_Script_GameStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);

// vstick_init(stick, x, y, radius, ...): sets up an on-screen joystick. Answers 0 and sets nothing up; the real
// numbers of each call are kept, in call order, for the tests of its callers.
TaggedValue& kzl_Script_vstick_init(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
std::vector<std::vector<double>>& StandIn_VStickInitCalls();

// The Create event of each unit kind (the children of ObjParentUnit): runs its parent's Create only, so a unit of
// any kind has the unit's lists and values, without its species record.
void StandIn_UnitKindCreate(CInstance* self, CInstance* other);

// InventoryConsumeToken(index): uses the inventory token of that place, run by the token. Answers 0 and uses
// nothing; the index of each call is kept, in call order, for the tests of its callers.
TaggedValue& kzl_Script_InventoryConsumeToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
std::vector<double>& StandIn_InventoryConsumeTokenCalls();

// DisplayFps(): draws the frame-rate line from the frame-rate object's variables. Answers 0 and draws nothing.
TaggedValue& kzl_Script_DisplayFps(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);

// LevelRoomSpawn(phase): activates and deactivates the level's instances around the view. Answers 0 and does
// nothing.
TaggedValue& kzl_Script_LevelRoomSpawn(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);

// vstick_step(stick): moves an on-screen joystick with the pointer. Answers 0 and moves nothing.
TaggedValue& kzl_Script_vstick_step(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// CleanupLevel(): clears what the level built before the room is left. Answers 0 and clears nothing.
TaggedValue& kzl_Script_CleanupLevel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// RoomGoto(room): goes to the room (room_goto with the argument). Answers 0; logs nothing.
TaggedValue& kzl_Script_RoomGoto(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);

// vstick_reset(stick): takes an on-screen joystick away. Answers 0 and takes nothing away.
TaggedValue& kzl_Script_vstick_reset(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// DrawHealthbarCircular(x, y, radius, start angle, percent, sprite): a ring filled to the percentage. Answers 0 and
// draws nothing; the real numbers of each call are kept, in call order, for the tests of its callers.
TaggedValue& kzl_Script_DrawHealthbarCircular(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
std::vector<std::vector<double>>& StandIn_DrawHealthbarCircularCalls();

// DrawSpriteOutline(sprite, frame, x, y, xscale, yscale, angle, blend, alpha, outline colour, width): a sprite
// with an outline round it. Answers 0 and draws nothing; the real numbers of each call are kept, in call order.
TaggedValue& kzl_Script_DrawSpriteOutline(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
std::vector<std::vector<double>>& StandIn_DrawSpriteOutlineCalls();

// DrawSetColorExt(colour, percent): the colour brightened or darkened by the percentage. Answers the colour
// unchanged; the real numbers of each call are kept, in call order.
TaggedValue& kzl_Script_DrawSetColorExt(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
std::vector<std::vector<double>>& StandIn_DrawSetColorExtCalls();

// GetGridXY(offset, coordinate): the board cell of a room coordinate plus an offset, their sum cut to a whole
// number and divided by the cell's side. The rest of the board's set-up is still to come.
TaggedValue& kzl_Script_GetGridXY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);

// InventoryAddToken(sprite, power-up kind, duration, colour): puts a power-up's token into the player's inventory.
// Answers 0 and adds nothing; the real numbers of each call are kept, in call order, for the tests of its callers.
TaggedValue& kzl_Script_InventoryAddToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
std::vector<std::vector<double>>& StandIn_InventoryAddTokenCalls();
