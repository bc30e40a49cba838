// The row of web-link buttons and their callback, which opens the page in the desktop's browser. Each leaves 0 in
// its result.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// RoomUrlLinksButtonCallback(id): opens the page of a web-link button; "Do Nothing" does nothing, an unknown id is
// logged at error level.
TaggedValue& kzl_Script_RoomUrlLinksButtonCallback(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
// CreateSocialMediaButtons(x, y, step): four icon buttons as children of the calling widget, at (x, y) and then step
// apart to the right, each with its tooltip and the web-link callback.
TaggedValue& kzl_Script_CreateSocialMediaButtons(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args);
