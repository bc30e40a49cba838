// Texts and files as lists of numbers, the building blocks of the protected save files: a text as its character
// codes, a file as its bytes, and reading a whole text file. Each list these scripts make belongs to the caller.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_stringToList(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_listToString(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_list_to_file(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_file_to_list(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_file_text_read_all(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
