// Protected save files: a map kept in a file enciphered with RC4 under the caller's key, with a SHA-1 check of its
// JSON text and the identity of the device that wrote it. This is obfuscation, not security: RC4 without a
// discarded keystream, a salt inside the plaintext, an unkeyed digest and a device id made of public facts protect
// nothing sensitive. The file format is kept as it is because files written with it must keep loading.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// safe_save(file name, map, key): 1 when written, 0 when refused or when the file could not be written.
TaggedValue& kzl_Script_safe_save(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
// safe_load(file name, key): a map handle (a new empty map for a missing file); -1 for a file too short or whose
// text does not decode, -2 for a wrong key or a changed file, -3 for a file of another device.
TaggedValue& kzl_Script_safe_load(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
TaggedValue& kzl_Script_safe_device_id(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// random_string(n): n lowercase letters.
TaggedValue& kzl_Script_random_string(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
// The cipher switch: -1 for every call, the RC4 path.
TaggedValue& kzl_Script_safe_save_use_aes(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// With a flag, sets the text-form switch and answers 0; without, answers the switch.
TaggedValue& kzl_Script_safe_save_get_htmlmode(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
