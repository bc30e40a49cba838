// Stand-ins for the HUD's scripts that other areas already call (state names, the frame-rate line, the colour shade,
// inventory tokens), each under the script's own name and answering the neutral value until it is written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UStateToStr(state): the short text of a unit in a state, for log lines. Answers the state's number as text.
TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// GameStateToStr(state): the name of a game state, "READY", "PAUSE", "DONE" or "NOT_READY", and "UNKNOWN" for any
// other value.
TaggedValue& kzl_Script_GameStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);

// DisplayFps(): draws the frame-rate line from the frame-rate object's variables. Answers 0 and draws nothing.
TaggedValue& kzl_Script_DisplayFps(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);

// DrawSetColorExt(colour, percent): the colour brightened or darkened by the percentage. Answers the colour
// unchanged.
TaggedValue& kzl_Script_DrawSetColorExt(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);

// InventoryConsumeToken(index): uses the inventory token of that place, run by the token. Answers 0 and uses
// nothing.
TaggedValue& kzl_Script_InventoryConsumeToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);

// InventoryAddToken(sprite, power-up kind, duration, colour): puts a power-up's token into the player's inventory.
// Answers 0 and adds nothing.
TaggedValue& kzl_Script_InventoryAddToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
