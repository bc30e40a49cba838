// The order of the built-in groups, which fixes every built-in's index.
#pragma once

// Announces and registers every group in the runner's order.
void Builtins_RegisterAll();
// The "Function_Game" group: rooms and the game, collision queries, motion, instances.
void Function_Game_Register();
// The "Function_Misc" group, whose members several areas own; the external-call built-ins come first, and only
// when the Steam services are not wanted.
void Function_Misc_Register(bool steamServicesWanted);

// The camera and view built-ins, registered during early start-up before every other group.
void Camera_Register();
// The layer, element, tile-map and tile-word built-ins (the last members of the "Quib.." group).
void Room_Layers_Register();

// The two groups of the built-in variable table, each in its fixed order: the instance group (whose ids come
// first) and the global group.
void BuiltinInstanceVariables_Register();
void BuiltinVariables_Register();
// Hands both groups to the table, which registers them at every BuiltinVariables_Init.
void BuiltinVariables_RegisterGroups();
