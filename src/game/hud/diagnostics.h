// The developers' view of a running level: the frame-rate meter that ObjFps draws at the top of the view, the
// flash message that ends its line for three seconds, the one-time report of a species preset an object cannot
// honour, and the cheat hook, which does nothing.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// DisplayFps(), run by ObjFps in its Draw End: while DebugFPS is on in the game room and the game is ready, draws
// "Fps:<average> Un:<units> Blk:<blocks> Dec:<decorations> All:<instances>" and the flash message centred at the
// top of view 0, green at speed, yellow at speed with more than 75 instances, red below the room speed. Answers 0.
TaggedValue& kzl_Script_DisplayFps(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);

// FlashDebugMessage(message): the message ends the meter's line until each main controller's alarm 0 fires three
// seconds later (its event empties it). Without a main controller nothing changes. Answers 0.
TaggedValue& kzl_Script_FlashDebugMessage(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);

// LogSpecError(), run by an instance being created whose object does not accept the preset species sprite
// (PreseteSpec): with Diagn on, warns once per new preset, naming the object and the sprite. The preset is kept
// in SavedPresetSpec whether or not the warning is written. Answers 0.
TaggedValue& kzl_Script_LogSpecError(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);

// DoCheat(): the cheat hook, empty. Answers 0.
TaggedValue& kzl_Script_DoCheat(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
