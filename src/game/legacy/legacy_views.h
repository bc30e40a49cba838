// The older interface's views: one reader and one writer of a view's properties by property code (0 to 16), over
// the runner's split of a view into the view itself (visibility, port, camera, surface) and the camera assigned to
// it (everything else). Nothing is cached: every call asks the built-ins again.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script___view_get(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script___view_set(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script___view_set_internal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script___init_view(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
