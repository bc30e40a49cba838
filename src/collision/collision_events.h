// The collision-event pass of a step. With the spatial index, each instance that moved is searched for in the tree
// and every new pair of overlapping instances whose objects have a collision event between them is handled once;
// without it, a table of object pairs is walked instance by instance. Each colliding pair gets both collision
// events; when either is solid, both are put back to their previous positions before the events, moved again by
// their speeds after them, and put back once more when they still collide.
#pragma once

void CollisionEvents_Run();
