// The toolkit's grouping widgets. A container is a framed sub-panel of a window. A panel container is a paged area
// inside a window with a previous-page arrow at its left edge and a next-page arrow at its right; its pages are
// panels, each holding its widgets as children and visible only while it is the page shown, so that only that
// page's widgets draw and answer the pointer. A page turns on a left-button press and release both over the same
// arrow, in any steps, and stops at the first and last page. lightui_create_container, _panel_container and _panel
// make them.
#pragma once

#include "core/code_link.h"

// Layer -99999 and the defaults: 100 x 100 at (0, 0) in its parent.
void kzl_Object_obj_lightui_container_Create_0(CInstance* self, CInstance* other);
// Place and visibility from the parent.
void kzl_Object_obj_lightui_container_Step_0(CInstance* self, CInstance* other);
// The window frame (sprite 266, corners of 30) at its place and size.
void kzl_Object_obj_lightui_container_Draw_0(CInstance* self, CInstance* other);

// Layer -99999 and the defaults: no page yet, page 0 current, the arrows shown.
void kzl_Object_obj_lightui_panel_container_Create_0(CInstance* self, CInstance* other);
// Its area from the parent's (30 in, 50 down, 62 narrower, 150 lower), the arrows' places and the pointer over them;
// a held arrow under the pointer is drawn 4 pixels lower.
void kzl_Object_obj_lightui_panel_container_Step_0(CInstance* self, CInstance* other);
// The global left press: an arrow under the pointer (as the last step saw it) is held.
void kzl_Object_obj_lightui_panel_container_Mouse_53(CInstance* self, CInstance* other);
// The global left release: a held arrow still under the pointer turns the page; both arrows are let go.
void kzl_Object_obj_lightui_panel_container_Mouse_56(CInstance* self, CInstance* other);
// The two arrows (sprite 260, frames 0 and 1) while `_show_nav` is set.
void kzl_Object_obj_lightui_panel_container_Draw_0(CInstance* self, CInstance* other);

// Layer -99999 and the defaults: page 0 with no widgets, of a white colour.
void kzl_Object_obj_lightui_panel_Create_0(CInstance* self, CInstance* other);
// The panel container's area, and visible only while it is the current page.
void kzl_Object_obj_lightui_panel_Step_0(CInstance* self, CInstance* other);
