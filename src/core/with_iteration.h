// The with-iteration of compiled code: a `with` block runs its body once per instance that a target names, with
// self set to that instance and other to the previous self:
//
//     WithIterator it;
//     if (With_Begin(&it, &self, &other, target) > 0) {
//         do { body } while (With_Next(&it, &self));
//     }
//     With_End(&it, &self, &other);
#pragma once

#include <cstdint>

class CInstance;

struct WithIterator {
    CInstance* savedSelf;
    CInstance* savedOther;
    // The instances to visit after a null first entry, visited from the last back to the first; null when there
    // is nothing to visit.
    CInstance** list;
    CInstance** cursor;  // the entry of the instance being visited
};

// Targets: -1 and -6 self, -2 other, -3 every active instance of the room (last to first), an object index (the
// active instances of it and its descendants, each once), an instance id (an active instance). Answers the
// number of rounds with self set to the first instance to visit; -1 for -4, -5 and -7 (no iteration), 0 for
// targets below -7 and when nothing is found.
int32_t With_Begin(WithIterator* iterator, CInstance** self, CInstance** other, int32_t target);
// Moves to the next instance; false when there is none.
bool With_Next(WithIterator* iterator, CInstance** self);
// Frees the list and restores self and other.
void With_End(WithIterator* iterator, CInstance** self, CInstance** other);

// The runtime-wide with-list, which collects instances without repeats. Adding a listed instance moves it to the
// end.
void WithList_Add(CInstance* instance);
// As WithList_Add; answers whether the instance was listed before.
bool WithList_Append(CInstance* instance);
// Takes every instance off the with-list into array, first to last, each entry after the one before it; self
// becomes the last. Answers the array's end.
CInstance** WithList_Drain(CInstance** array, CInstance** self);
