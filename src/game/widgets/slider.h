// The toolkit's horizontal slider, made by lightui_create_slider: a track with a filled part and a handle dragged
// along it, holding a whole value from 0 to 100. A press on the slider grabs the handle, which follows the pointer's
// x from the next step while the pointer stays in the handle's band; every release anywhere lets go of it and reads
// the value back from where the handle lies, reporting a changed value (`_id`, `_value`) to the callback in `_cb`.
// The value moves the handle only when the handle lies outside its range, as after the slider is made.
#pragma once

#include "core/code_link.h"

// Layer -100000 and the defaults: 200 wide, as high as sprite 263, value 0, no callback, active.
void kzl_Object_obj_lightui_slider_Create_0(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_slider_Step_0(CInstance* self, CInstance* other);
// The track (sprite 263), its filled part up to the handle, and the handle (sprite 264, frame 1 at value 0) 6 pixels
// above the track with the highlight's scale and blend.
void kzl_Object_obj_lightui_slider_Draw_0(CInstance* self, CInstance* other);
