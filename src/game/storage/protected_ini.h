// An ini file over one protected save file: sections and keys of string and real values, read when the ini is
// opened and written when it is closed, held in a map in between. One ini is open at a time; the caller gives the
// key. Like the protected save files under it, this is obfuscation, not security.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script__safe_ini_init(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// safe_ini_open(file, key): 1 when the file was loaded or does not exist; otherwise the load's failure code, and
// the ini opens empty and read-only.
TaggedValue& kzl_Script_safe_ini_open(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
// Saves and ends the ini: the save's result (1 or 0). A failed save leaves the ini open with its data; a read-only
// ini ends without saving and answers 0.
TaggedValue& kzl_Script_safe_ini_close(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_safe_ini_read_string(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_safe_ini_read_real(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
TaggedValue& kzl_Script_safe_ini_write_string(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_safe_ini_write_real(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_safe_ini_key_exists(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_safe_ini_section_exists(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
TaggedValue& kzl_Script_safe_ini_key_delete(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_safe_ini_section_delete(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
TaggedValue& kzl_Script__safe_ini_end(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script__safe_ini_is_loaded(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
// The combined key of a section and a key: section + "_" + key.
TaggedValue& kzl_Script__safe_ini_id(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script__safe_ini_get_section(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script__safe_ini_get_key(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
