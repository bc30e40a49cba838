// How instances and rooms meet the physics world: the body an instance of a physics object gets when it enters a
// room with a world, its rebuild when it is carried into another room, its release when it goes, and the world a
// room's running copy makes from the room's settings.
#pragma once

class CInstance;
class CRoom;

// Gives the instance one fixture built from its object's shape settings, scaled by the world's scale and the
// instance's image scales; nothing unless the object uses physics, the instance has a sprite and the room a world.
void CInstance_CreatePhysicsShape(CInstance* instance, CRoom* room);
// Releases the instance's body, then makes it again in the room's world when the object uses physics.
void CInstance_RebuildPhysics(CInstance* instance, CRoom* room);
// Destroys the instance's body in its world and forgets it.
void CInstance_ReleasePhysics(CInstance* instance);
// Gives the room the world its settings ask for (replacing any it has), or removes it when physics is off.
void Room_CreatePhysicsWorld(CRoom* room);
// Destroys the room's world, if any.
void Room_DestroyPhysicsWorld(CRoom* room);
