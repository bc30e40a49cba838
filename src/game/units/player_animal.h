// The player's animal as a whole: the table of the thirteen animals the player may choose, its reset after a stop,
// its position and the level exit's, the extra food-web links of the exit port, power-ups, ponds and the human,
// the idle timer that starts automatic play, and the hold that lets one inventory token at a time tint it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AssignAvatarProperties(ignored): fills SelectObj, SelectSpec, SelectTag, SelectPoints and SelectBButton.
TaggedValue& kzl_Script_AssignAvatarProperties(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
// SetPlayerProps(index, object, sprite, name, points, button frame): one row of the table, the index kept to 0..13.
TaggedValue& kzl_Script_SetPlayerProps(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// ResetPlayer(): as the player's animal, stops it and clears its targets, markers and input state.
TaggedValue& kzl_Script_ResetPlayer(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
// SetPlayerPosition(x, y): moves the player's animal.
TaggedValue& kzl_Script_SetPlayerPosition(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// SetPlayerExitXY(): the first exit port's position on the player, 999999999 for both without one.
TaggedValue& kzl_Script_SetPlayerExitXY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// SetPlayerExtraPrey(): self's kind becomes the player's prey and the player's kind its predator.
TaggedValue& kzl_Script_SetPlayerExtraPrey(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
// SetPlayerExtraPred(): self's kind becomes the player's predator and the player's kind its prey.
TaggedValue& kzl_Script_SetPlayerExtraPred(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
// ResetIdlePlay(): restarts self's idle timer (alarm 1, 15 seconds) while idle play is on.
TaggedValue& kzl_Script_ResetIdlePlay(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
// GrabPlayerColorMutex(colour): as an inventory token, tints the player for 1.5 seconds unless another token does.
TaggedValue& kzl_Script_GrabPlayerColorMutex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
// ReleasePlayerColorMutex(): as an inventory token, ends its tint of the player. Without the player's animal both do
// nothing.
TaggedValue& kzl_Script_ReleasePlayerColorMutex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
