// The callbacks that hand the options screen's, the pause menu's and the main menu's choices to the game shell's
// setters. Each leaves 0 in its result; an id outside a callback's table changes nothing.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// RoomOptionsCallback(id, value): the music and sound sliders and the game-speed radios, each setter asked for its
// audible feedback.
TaggedValue& kzl_Script_RoomOptionsCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
// RoomOptionsToggleCallback(id, value): the on/off options with the value clamped to 0..1, and the game-mode radios
// with their own value. An unknown id is logged while Diagn is on.
TaggedValue& kzl_Script_RoomOptionsToggleCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args);
// RoomOptionsPlayerUnitSelectionCallback(id): an id holding "DORUZU_SEL" selects the animal its digits number.
TaggedValue& kzl_Script_RoomOptionsPlayerUnitSelectionCallback(CInstance* self, CInstance* other, TaggedValue& result,
                                                               int argc, TaggedValue** args);
// RoomOptionsModeRadioButtonCallback(id, value): CfgMode takes the value, then play starts as "ButtonPlay" starts it.
TaggedValue& kzl_Script_RoomOptionsModeRadioButtonCallback(CInstance* self, CInstance* other, TaggedValue& result,
                                                           int argc, TaggedValue** args);
