// Registers the world's answers to the instance record (core/instance_hooks.h): objects and the current room.
#pragma once

// Done while the program starts, by the object table.
void Object_RegisterInstanceHooks();
