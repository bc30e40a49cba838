// The player's settings as the options and menu screens change them: each setter keeps its value within range,
// writes its global and asks for the configuration file's header or player section to be written. The audio
// setters also bring the playing sounds to the new gain and can answer a change with a short feedback sound. Beside
// them: whether any audio is on, and the drawing-layer setter instances call from their Create events.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_IsAudioEnabled(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_MainSetAuraOption(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_MainSetDoruzuIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
TaggedValue& kzl_Script_MainSetGameLevel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_MainSetGameMode(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_MainSetGameSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_MainSetGameTrain(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_MainSetMusic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_MainSetPlayerUnitType(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_MainSetSound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_MainSetSoundFeedBack(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_SetLayerId(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
