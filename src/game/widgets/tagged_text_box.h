// The tagged text box: the tables every box shares (colours, fonts, sounds and command scripts by name, and the key
// that advances), a box's own state, and the typewriter that reveals its queued messages a few characters a step,
// runs their commands as it reaches them, completes a message or moves on at a press and removes the box after the
// last one. The three commands every box knows set the speed, play a sound and pause the typing.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// ctb_create(): makes the shared tables on the first call of a run; gives the calling box its initial state.
TaggedValue& kzl_Script_ctb_create(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
// ctb_add_color(name, colour), ctb_add_font(name, font), ctb_add_sound(name, sound), ctb_add_command(name, script):
// register a name for every box.
TaggedValue& kzl_Script_ctb_add_color(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_ctb_add_font(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_ctb_add_sound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_ctb_add_command(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// ctb_set_key(key): the key that advances every box.
TaggedValue& kzl_Script_ctb_set_key(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
// ctb_set_padding(left, right, top, bottom): the calling box's margins.
TaggedValue& kzl_Script_ctb_set_padding(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// ctb_update(): one typewriter step of the calling box.
TaggedValue& kzl_Script_ctb_update(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
// The commands, run on the box with the tag's value text.
TaggedValue& kzl_Script_ctb_cmd_speed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_ctb_cmd_sound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_ctb_cmd_pause(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
// cbt_destroy(): destroys the shared tables that exist.
TaggedValue& kzl_Script_cbt_destroy(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
