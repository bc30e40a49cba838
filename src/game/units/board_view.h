// How the player's animal and the board are put in view: the two pointer markers (one on the ground point the
// player clicked, one on the unit it chases), the camera scroll that lets view 0 follow the player across the
// level's sections, and the depth order that draws lower instances of a layer in front of higher ones.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_SetAnimatedTrackTarget(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_SetAnimatedUnitTarget(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_SetCameraScroll(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_SetDepthZSorted(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
