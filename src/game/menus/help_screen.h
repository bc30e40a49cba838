// ObjRoomHelp, the controller of the help screen: a framed window without a caption bar holding the help text in a
// scroll box, the row of web-link buttons and a close button, neither of which scrolls. Escape and the confirm input
// leave for the main menu.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjRoomHelp_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomHelp_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjRoomHelp_Step_0(CInstance* self, CInstance* other);
