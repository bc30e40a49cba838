#include "actions/action_builtins.h"

void Function_Action_Register() {
    // The slots start empty, so that type actions before action_partsyst_create never act on type 0.
    ActionParticles_Reset();
    Function_AddGroup(ActionMotionBuiltins());
    Function_AddGroup(ActionFlowBuiltins());
    Function_AddGroup(ActionDrawingBuiltins());
}
