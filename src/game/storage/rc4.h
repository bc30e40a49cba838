// The RC4 stream cipher over code lists, as the protected save files use it. RC4 with no discarded keystream is
// broken as a cipher: this is obfuscation, not security, and nothing sensitive may rely on it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// rc4(data list, key list): a new list of each data element (as a 64-bit integer) XOR the keystream byte.
TaggedValue& kzl_Script_rc4(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
