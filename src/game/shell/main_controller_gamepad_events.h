// The main controller's asynchronous System event: gamepads plugged in and pulled out. Each arrival or loss
// re-chooses the pad the player uses from scratch: the lowest connected slot wins, whichever pad the event was
// about. A new pad gets the game's dead zone and button threshold. Other System events are logged only.
#pragma once

#include "core/code_link.h"

// ObjMain's asynchronous System event, with async_load holding the event's map.
void kzl_Object_ObjMain_Other_75(CInstance* self, CInstance* other);
