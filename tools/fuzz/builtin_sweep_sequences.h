// The sweep's sequences: for each family of built-ins a few templates of calls in a row on the same handles (made,
// used, destroyed and used again; a handle's slot taken by a new one; structures holding themselves or each other;
// targets and stacks left set across frames). A template is a list of parts, each a line of calls that a frame
// follows:
//     h0 = ds_list_create(); ds_list_add(h0, v)
// An argument is a number, a "text", a slot h0 to h7 (the result of an earlier call), v (the value the sequence
// runs with), self (the instance the part runs in), the event's maps async_load and event_data, or one of the
// batch's helpers: spr (a 16 x 16 sprite), surf (a 16 x 16 surface), sndbuf (512 bytes of silence as 16-bit
// samples), sys (a particle system), layer (a layer) and rig (a skeleton sprite from the game's files, which the
// animation places' instance shows); or one of the game's resources: skel (its skeleton sprite) and shd (its
// shader). A call marked with a leading ! must answer a value and raise no runtime error (once every earlier part
// was made): one that answers nothing names a handle the runtime freed under the game, a fault of the runtime. A
// call followed by == and an argument must answer that (a number or a text), on the same terms: a handler that makes
// a resource under a handle a running built-in was given checks so that the built-in wrote nothing into it.
// A call written with(target) call(...) is made once for each instance the target names (an object, an instance or
// a slot holding one), with that instance as self, as a with loop of game code makes it. A template may also have a
// handler, a line of calls run in the events of its kind (builtin_sweep_game.h) while the template runs, with the
// event's instance as self: a handler that destroys what a part's built-in was given runs in the middle of that
// built-in when the built-in raises its event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "builtin_sweep_game.h"
#include "core/tagged_value.h"

class CInstance;

namespace builtin_sweep {

struct SequenceTemplate {
    const char* family;
    const char* name;
    std::vector<const char*> parts;
    const char* handler = nullptr;
    HandlerEvent handlerEvent = HandlerEvent::Pose;
    // False: the template runs in the game of the older format, whose rooms have no layers.
    bool layered = true;
    // How deep the handler runs inside its own runs (a query of its own raising its event again).
    int32_t handlerDepth = 1;
};
const std::vector<SequenceTemplate>& SequenceTemplates();

// The values a sequence runs with, by name.
struct SequenceValue {
    const char* name;
    double value;
};
const std::vector<SequenceValue>& SequenceValues();

// What a part's calls read and write.
constexpr int32_t kSlotCount = 8;
struct SequenceContext {
    double value = 0;
    TaggedValue slots[kSlotCount];
    double sprite = -1;
    double surface = -1;
    double soundBuffer = -1;
    double system = -1;
    double layer = -1;
    double skeletonSprite = -1;
    double shader = -1;
    double rig = -1;
    // A part found no event to run in.
    bool partMissed = false;
    // The template's handler has not run yet, so the slots it fills are empty.
    bool handlerPending = false;

    SequenceContext();
    ~SequenceContext();
    SequenceContext(const SequenceContext&) = delete;
    SequenceContext& operator=(const SequenceContext&) = delete;
};

// Runs a part's calls with self as self and other; runtime errors are caught and forgotten.
void RunPart(const char* part, SequenceContext& context, CInstance* self);

// Reports a fault the sweep saw (no sanitizer did) as a sanitizer would, on the error output, and ends the process.
[[noreturn]] void ReportFault(const std::string& fault);

// The faults of the templates' texts (a built-in unknown or given the wrong number of arguments, an argument
// that is none of the above), one line each; none when the table is sound.
std::vector<std::string> SequenceTableFaults();

}  // namespace builtin_sweep
