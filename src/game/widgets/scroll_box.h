// The scroll box: a rectangle inside a window whose widgets may reach below it, with a bar (track and handle) along
// its right edge, outside it. The content moves in steps of a fixed number of pixels, by dragging the handle, by the
// wheel over the box or its bar and by releasing the up and down arrow keys. Each widget in the box is held by a
// wrapper of its own (lightui_add_child makes it), which shifts the widget by the scroll offset and shows it whole
// while any part of it lies within the box's height, hiding it whole otherwise. lightui_create_scroll_box makes the
// box; the box and its wrappers place themselves and never follow the window's visibility.
#pragma once

#include "core/code_link.h"

// Layer -100000, the scroll step 100, position 0, nothing held or scrolled, no parent and no children. The bar's
// geometry starts at 0 too, so a wheel turn or key before the first step reads no unset variable.
void kzl_Object_obj_lightui_scroll_box_Create_0(CInstance* self, CInstance* other);

// Places the box from its parent, shifts the wrappers by the position of the previous step, measures the content
// and the bar, derives the position from the handle after a drag or wheel turn (snapping the handle to the step),
// then takes a press on the bar as a grab and any release as letting go. A handle with no room to travel (a box no
// taller than it) keeps the position at 0.
void kzl_Object_obj_lightui_scroll_box_Step_0(CInstance* self, CInstance* other);

// The track and the handle, only while the content does not fit.
void kzl_Object_obj_lightui_scroll_box_Draw_0(CInstance* self, CInstance* other);

// A wheel turn over the visible box or its bar moves the handle one step up or down; the next step applies it.
void kzl_Object_obj_lightui_scroll_box_Mouse_60(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_scroll_box_Mouse_61(CInstance* self, CInstance* other);

// Releasing the down arrow moves the content one step towards its end, the up arrow one step towards its start,
// as the wheel turned that way would, wherever the pointer is; the handle stays where it was.
void kzl_Object_obj_lightui_scroll_box_KeyRelease_38(CInstance* self, CInstance* other);
void kzl_Object_obj_lightui_scroll_box_KeyRelease_40(CInstance* self, CInstance* other);

// Layer -100000, no parent, nothing held, no extent.
void kzl_Object_obj_lightui_scroll_box_dummy_Create_0(CInstance* self, CInstance* other);

// Follows the box and its offset, measures what it holds and sets its visibility from the box's height alone; the
// held widget takes that visibility at its own positioning.
void kzl_Object_obj_lightui_scroll_box_dummy_Step_0(CInstance* self, CInstance* other);
