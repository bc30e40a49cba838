// The current room's live instances as the activation built-ins walk them, by their deactivated flag: those of the
// active list, then those of the deactivated list (an activation this step leaves an instance in its old list until
// the step applies it), none marked. Each snapshot is kept between calls and made again only when its list-changed
// marker is set, an instance list changed or the room did; so an instance in it may since have been marked without
// its events, and each caller checks the flags of an instance before acting on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CInstance;

using InstanceSnapshot = std::shared_ptr<const std::vector<CInstance*>>;

// Acting on the instances may set the markers: the snapshot then stands until the next call. Acting may also run
// game code (a box refresh poses a skeleton, whose events run) that calls again and makes the snapshot anew: that
// one is made in a vector of its own while a caller still holds this one, which stays as it was.
InstanceSnapshot InstanceSnapshot_Get(bool deactivated);
// How many times the snapshot has been made.
uint64_t InstanceSnapshot_Builds(bool deactivated);
