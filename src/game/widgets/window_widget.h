// The window: the top widget of every menu screen, a framed panel with an optional caption bar along its top and a
// centred caption with a drop shadow. A screen makes it with lightui_create_window and its widgets inside a with
// block on it; only one window exists at a time, and it draws only itself, behind its widgets.
#pragma once

#include "core/code_link.h"

// The draw order, the one-window rule (every other window goes, the widgets made in it stay) and the defaults: a
// 200 x 200 panel at (0, 0) without caption, a white caption in font 0 over a dark red shadow at 0.45.
void kzl_Object_obj_lightui_window_Create_0(CInstance* self, CInstance* other);

// Centres the window across the interface's width at its first Draw when _x is -4 (the half is kept), then draws the
// panel (_o bit value 1), the caption bar (bit value 2) and the caption with its shadow two pixels below; without a
// caption neither bar nor text is drawn. A caption leaves its colour at alpha 1; otherwise the panel leaves black,
// and without it the colour is white.
void kzl_Object_obj_lightui_window_Draw_0(CInstance* self, CInstance* other);
