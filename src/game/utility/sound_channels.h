// Every sound and music track of the game goes through four channels that remember what they played last: music,
// ambient, high and low. A high sound cuts off the low channel's last sound; the low channel stays silent while
// the high channel's last sound plays and never overlaps itself; both refuse to repeat a sound within a given
// interval; the music channel never restarts the track that plays but fades it to a changed volume. Beside them: a
// guarded stop, the two volume setters and the heart beat of the player's animal.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_PLaySoundHeartBeat(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
TaggedValue& kzl_Script_PlayMusic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
TaggedValue& kzl_Script_PlaySoundAmbient(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_PlaySoundHi(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_PlaySoundLo(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_SetMusic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_SetSound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_StopSound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
