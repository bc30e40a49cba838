// The object depth table of the older engine interface, where every object carried a fixed depth, and the legacy
// instance_create that places a new instance at its object's depth. The table holds names only: the third global
// script resolves them against the data file's object list once, before the first room, into an array indexed by
// object number, so that creating an instance costs one array read.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script___global_object_depths(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_object_get_depth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_instance_create(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
