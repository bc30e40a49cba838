// The order of the built-in groups, which fixes every built-in's index.
#pragma once

// Announces and registers every group in the runner's order.
void Builtins_RegisterAll();
// The "Function_Misc" group, whose members several areas own; the external-call built-ins come first, and only
// when the Steam services are not wanted.
void Function_Misc_Register(bool steamServicesWanted);
