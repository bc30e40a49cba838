// The queue built-ins and the queue entries of other subsystems.
#include <array>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "ds/ds_builtins.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_queue.h"
#include "ds/ds_text_format.h"

namespace {

// Reads the handle from the first argument. On null the built-ins return without touching their
// result.
CDS_Queue* Guard(TaggedValue* args) { return Ds_Guard(dsQueues, QBGI32(args, 0)); }

// Writes nothing for a null value, so an empty queue yields whatever the result held before the
// call.
void CopyOrUndefined(TaggedValue& result, const TaggedValue* v) {
    if (v != nullptr) DsValue_Copy(&result, v);
}

void ds_queue_create(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, dsQueues.Add(new CDS_Queue()));
}

void ds_queue_destroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t h = QBGI32(args, 0);
    // Ds_End takes the handle and not the queue, so the guard serves only to let a live handle
    // through.
    if (Ds_Guard(dsQueues, h) != nullptr) Ds_End(dsQueues, h);
}

void ds_queue_clear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Queue* queue = Guard(args)) queue->Clear();
}

// The destination is checked first, and when it is missing the source handle is not looked up.
// Copying a queue onto itself changes nothing, as Assign returns early.
void ds_queue_copy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_Queue* destination = Guard(args);
    if (destination == nullptr) return;
    CDS_Queue* source = Ds_Guard(dsQueues, QBGI32(args, 1));
    if (source != nullptr) destination->Assign(source);
}

void ds_queue_size(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Queue* queue = Guard(args)) Value_InitReal(&result, queue->Size());
}

void ds_queue_empty(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Queue* queue = Guard(args)) Value_InitReal(&result, queue->Size() == 0 ? 1.0 : 0.0);
}

void ds_queue_enqueue(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    CDS_Queue* queue = Guard(args);
    if (queue == nullptr) return;
    // Values go in from left to right, so the second argument is the first to come out. A call
    // with the handle alone adds nothing.
    for (int i = 1; i < argc; ++i) {
        queue->Enqueue(&args[i]);
    }
}

void ds_queue_dequeue(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Dequeue hands out a pointer into the queue's own storage, so the value is copied before
    // anything else can use the queue.
    if (CDS_Queue* queue = Guard(args)) CopyOrUndefined(result, queue->Dequeue());
}

void ds_queue_head(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Queue* queue = Guard(args)) CopyOrUndefined(result, queue->Head());
}

void ds_queue_tail(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Queue* queue = Guard(args)) CopyOrUndefined(result, queue->Tail());
}

void ds_queue_write(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_Queue* queue = Guard(args);
    if (queue == nullptr) return;
    DsText_Result(&result, queue->Write());
}

void ds_queue_read(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The queue is held before the text argument is fetched, because converting that argument may
    // run a script's toString, which could destroy the queue and let another take its handle.
    // Ds_GuardHeld then checks the held queue, not just the number.
    const HeldResource<CDS_Queue> held = dsQueues.Hold(QBGI32(args, 0));
    const char* text = QBGS(args, 1);
    const bool legacy = argc >= 3 && QBGI32(args, 2) > 0;
    if (CDS_Queue* queue = Ds_GuardHeld(dsQueues, held)) queue->Read(text, legacy);
}

// Enqueue has -1 where the others have a count, as it takes any number of values. The array has
// static storage, so the span given out below stays valid.
constexpr std::array kQueueBuiltins = {
    DsBuiltin{"ds_queue_create", ds_queue_create, 0},
    DsBuiltin{"ds_queue_destroy", ds_queue_destroy, 1},
    DsBuiltin{"ds_queue_clear", ds_queue_clear, 1},
    DsBuiltin{"ds_queue_copy", ds_queue_copy, 2},
    DsBuiltin{"ds_queue_size", ds_queue_size, 1},
    DsBuiltin{"ds_queue_empty", ds_queue_empty, 1},
    DsBuiltin{"ds_queue_enqueue", ds_queue_enqueue, -1},
    DsBuiltin{"ds_queue_dequeue", ds_queue_dequeue, 1},
    DsBuiltin{"ds_queue_head", ds_queue_head, 1},
    DsBuiltin{"ds_queue_tail", ds_queue_tail, 1},
    DsBuiltin{"ds_queue_write", ds_queue_write, 1},
    DsBuiltin{"ds_queue_read", ds_queue_read, 2},
};

}  // namespace

std::span<const DsBuiltin> DsQueueBuiltins() { return kQueueBuiltins; }

// Goes through the built-in, so a missing queue is handled as it is for a script. A negative
// handle returns early and leaves out as it was.
void DsQueue_DequeueInto(int32_t queue, TaggedValue* out) {
    if (queue < 0) return;
    TaggedValue args[1];
    Value_InitReal(&args[0], queue);
    // Done before the call because the built-in writes nothing when the queue is empty.
    DsValue_Release(out);
    ds_queue_dequeue(*out, nullptr, nullptr, 1, args);
}

int32_t DsQueue_Size(int32_t queue) {
    if (queue < 0) return 0;
    TaggedValue args[1];
    Value_InitReal(&args[0], queue);
    TaggedValue result;
    // Starts as undefined because ds_queue_size leaves it alone for a missing queue: that is how
    // the last line tells such a queue from one whose size is a real 0.
    Value_InitUndefined(&result);
    ds_queue_size(result, nullptr, nullptr, 1, args);
    // A missing queue has reported its error and counts as empty.
    return result.kind == VALUE_REAL ? static_cast<int32_t>(result.real) : 0;
}
