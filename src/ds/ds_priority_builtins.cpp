// The priority-queue built-ins.
#include <array>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "ds/ds_builtins.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_priority.h"
#include "ds/ds_text_format.h"

namespace {

// Finds the queue named by the first argument. The built-ins below do nothing on null, so their
// result keeps whatever it held before the call.
CDS_Priority* Guard(TaggedValue* args) { return Ds_Guard(dsPriorities, QBGI32(args, 0)); }

void CopyOrUndefined(TaggedValue& result, const TaggedValue* v) {
    // Nothing is written for null: an empty queue or an unknown value leaves the result as it came
    // in.
    if (v != nullptr) DsValue_Copy(&result, v);
}

void ds_priority_create(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The table keeps the new queue and the script gets only its handle, as a real.
    Value_InitReal(&result, dsPriorities.Add(new CDS_Priority()));
}

void ds_priority_destroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t h = QBGI32(args, 0);
    // Ds_End is reached only for a handle that passed the guard, so destroying the same queue
    // twice does not end it twice.
    if (Ds_Guard(dsPriorities, h) != nullptr) Ds_End(dsPriorities, h);
}

void ds_priority_clear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Priority* priority = Guard(args)) priority->Clear();
}

void ds_priority_copy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_Priority* destination = Guard(args);
    if (destination == nullptr) return;
    CDS_Priority* source = Ds_Guard(dsPriorities, QBGI32(args, 1));
    // A missing source leaves the destination as it is. Assign would clear the queue on null, but
    // that case is not reached from here.
    if (source != nullptr) destination->Assign(source);
}

void ds_priority_size(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Priority* priority = Guard(args)) Value_InitReal(&result, priority->Size());
}

void ds_priority_empty(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The answer is the real 1 or 0, not a bool. With no queue there is no answer at all, so a
    // missing queue does not read as empty.
    if (CDS_Priority* priority = Guard(args)) Value_InitReal(&result, priority->Size() == 0 ? 1.0 : 0.0);
}

void ds_priority_add(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The value comes first, then its priority; both go in with the kind the script gave them.
    if (CDS_Priority* priority = Guard(args)) priority->Add(&args[1], &args[2]);
}

void ds_priority_change_priority(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // A value that is not in the queue is ignored, not added.
    if (CDS_Priority* priority = Guard(args)) priority->ChangePriority(&args[1], &args[2]);
}

void ds_priority_find_priority(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The script gets a copy, because the slot behind the pointer is overwritten when a later
    // delete moves the last entry.
    if (CDS_Priority* priority = Guard(args)) CopyOrUndefined(result, priority->FindPriority(&args[1]));
}

void ds_priority_delete_value(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Priority* priority = Guard(args)) priority->DeleteValue(&args[1]);
}

void ds_priority_delete_min(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // DeleteMin writes the result itself and gives 0 for an empty queue, whereas
    // ds_priority_find_min leaves the result alone then.
    if (CDS_Priority* priority = Guard(args)) priority->DeleteMin(&result);
}

void ds_priority_find_min(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Priority* priority = Guard(args)) CopyOrUndefined(result, priority->FindMin());
}

void ds_priority_delete_max(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Priority* priority = Guard(args)) priority->DeleteMax(&result);
}

void ds_priority_find_max(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Priority* priority = Guard(args)) CopyOrUndefined(result, priority->FindMax());
}

void ds_priority_write(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_Priority* priority = Guard(args);
    if (priority == nullptr) return;
    DsText_Result(&result, priority->Write());
}

void ds_priority_read(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The queue is held by its handle first and checked only after the text and the flag have been
    // read, so both are read even when the queue turns out to be missing.
    const HeldResource<CDS_Priority> held = dsPriorities.Hold(QBGI32(args, 0));
    const char* text = QBGS(args, 1);
    // The flag is optional: with two arguments it is false, and the count is tested first so that
    // args[2] is not touched.
    const bool legacy = argc >= 3 && QBGB(args, 2);
    if (CDS_Priority* priority = Ds_GuardHeld(dsPriorities, held)) priority->Read(text, legacy);
}

// The number beside each function is its count of required arguments; ds_priority_read lists 2
// because its third may be left out.
constexpr std::array kPriorityBuiltins = {
    DsBuiltin{"ds_priority_create", ds_priority_create, 0},
    DsBuiltin{"ds_priority_destroy", ds_priority_destroy, 1},
    DsBuiltin{"ds_priority_clear", ds_priority_clear, 1},
    DsBuiltin{"ds_priority_copy", ds_priority_copy, 2},
    DsBuiltin{"ds_priority_size", ds_priority_size, 1},
    DsBuiltin{"ds_priority_empty", ds_priority_empty, 1},
    DsBuiltin{"ds_priority_add", ds_priority_add, 3},
    DsBuiltin{"ds_priority_change_priority", ds_priority_change_priority, 3},
    DsBuiltin{"ds_priority_find_priority", ds_priority_find_priority, 2},
    DsBuiltin{"ds_priority_delete_value", ds_priority_delete_value, 2},
    DsBuiltin{"ds_priority_delete_min", ds_priority_delete_min, 1},
    DsBuiltin{"ds_priority_find_min", ds_priority_find_min, 1},
    DsBuiltin{"ds_priority_delete_max", ds_priority_delete_max, 1},
    DsBuiltin{"ds_priority_find_max", ds_priority_find_max, 1},
    DsBuiltin{"ds_priority_write", ds_priority_write, 1},
    DsBuiltin{"ds_priority_read", ds_priority_read, 2},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const DsBuiltin> DsPriorityBuiltins() { return kPriorityBuiltins; }
