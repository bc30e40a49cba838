// The stack built-ins and the stack entries of the compiled game code.
#include <array>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "ds/ds_builtins.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_stack.h"
#include "ds/ds_text_format.h"

namespace {

// Turns the first argument into its stack. An unknown handle is reported by Ds_Guard and gives
// null, on which the callers return without touching their result.
CDS_Stack* Guard(TaggedValue* args) { return Ds_Guard(dsStacks, QBGI32(args, 0)); }

// Null stands for an empty stack here: the result is then left as the caller set it, which scripts
// see as undefined.
void CopyOrUndefined(TaggedValue& result, const TaggedValue* v) {
    if (v != nullptr) DsValue_Copy(&result, v);
}

void ds_stack_create(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, DsStack_Create());
}

void ds_stack_destroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t h = QBGI32(args, 0);
    if (Ds_Guard(dsStacks, h) != nullptr) Ds_End(dsStacks, h);
}

void ds_stack_clear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Stack* stack = Guard(args)) stack->Clear();
}

// The destination is checked first, so with a bad one the source handle is not even read. A
// missing source must stop here too: Assign takes null as an order to clear the destination.
void ds_stack_copy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_Stack* destination = Guard(args);
    if (destination == nullptr) return;
    CDS_Stack* source = Ds_Guard(dsStacks, QBGI32(args, 1));
    if (source != nullptr) destination->Assign(source);
}

void ds_stack_size(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Stack* stack = Guard(args)) Value_InitReal(&result, stack->Size());
}

void ds_stack_empty(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Stack* stack = Guard(args)) Value_InitReal(&result, stack->Size() == 0 ? 1.0 : 0.0);
}

// Values go on from left to right, so after pushing 1, 2, 3 in one call the top is 3. A call with
// the handle alone is reported and adds nothing.
void ds_stack_push(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc < 2) {
        Ds_ReportMissing();
        return;
    }
    CDS_Stack* stack = Guard(args);
    if (stack == nullptr) return;
    for (int i = 1; i < argc; ++i) {
        stack->Push(&args[i]);
    }
}

// Pop returns a slot the stack still owns, so the value is copied out; the slot keeps its own
// reference until a push overwrites it or the stack is cleared.
void ds_stack_pop(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Stack* stack = Guard(args)) CopyOrUndefined(result, stack->Pop());
}

void ds_stack_top(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_Stack* stack = Guard(args)) CopyOrUndefined(result, stack->Top());
}

void ds_stack_write(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_Stack* stack = Guard(args);
    if (stack == nullptr) return;
    DsText_Result(&result, stack->Write());
}

// The pointer used by Read is obtained only after the other arguments have been converted. The
// third argument is optional, and 0 or less means not legacy. The outcome of Read is dropped: a
// text it refuses leaves the stack's old values in place.
void ds_stack_read(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const HeldResource<CDS_Stack> held = dsStacks.Hold(QBGI32(args, 0));
    const char* text = QBGS(args, 1);
    const bool legacy = argc >= 3 && QBGI32(args, 2) > 0;
    if (CDS_Stack* stack = Ds_GuardHeld(dsStacks, held)) stack->Read(text, legacy);
}

constexpr std::array kStackBuiltins = {
    DsBuiltin{"ds_stack_create", ds_stack_create, 0},
    DsBuiltin{"ds_stack_destroy", ds_stack_destroy, 1},
    DsBuiltin{"ds_stack_clear", ds_stack_clear, 1},
    DsBuiltin{"ds_stack_copy", ds_stack_copy, 2},
    DsBuiltin{"ds_stack_size", ds_stack_size, 1},
    DsBuiltin{"ds_stack_empty", ds_stack_empty, 1},
    DsBuiltin{"ds_stack_push", ds_stack_push, -1},
    DsBuiltin{"ds_stack_pop", ds_stack_pop, 1},
    DsBuiltin{"ds_stack_top", ds_stack_top, 1},
    DsBuiltin{"ds_stack_write", ds_stack_write, 1},
    DsBuiltin{"ds_stack_read", ds_stack_read, 2},
};

// What DsStack_Pop hands out for an empty stack.
TaggedValue g_emptyPop;

}  // namespace

std::span<const DsBuiltin> DsStackBuiltins() { return kStackBuiltins; }

// The table keeps the new stack and the handle is its only name outside. No slots exist yet; the
// first push makes 16.
int32_t DsStack_Create() { return dsStacks.Add(new CDS_Stack()); }

// Here args holds pointers to values, not the values in a row as the built-ins get them. The count
// includes the handle, so 2 is the least that pushes anything; a short count and an unknown handle
// end in the same report.
void DsStack_Push(int32_t count, TaggedValue** args) {
    CDS_Stack* stack = count >= 2 ? dsStacks.Find(QBGI32(args[0], 0)) : nullptr;
    if (stack == nullptr) {
        Ds_ReportMissing();
        return;
    }
    for (int32_t i = 1; i < count; ++i) {
        stack->Push(args[i]);
    }
}

// Null means there is no such stack, while an empty one gives real 0, unlike ds_stack_pop, which
// gives undefined. Otherwise the answer points into the stack's own slots, so use it before the
// next push or clear.
TaggedValue* DsStack_Pop(int32_t stack) {
    CDS_Stack* target = Ds_Guard(dsStacks, stack);
    if (target == nullptr) return nullptr;
    TaggedValue* top = target->Pop();
    if (top != nullptr) return top;
    // Set again on each empty pop, because the one value is shared by all stacks and a caller
    // could have written to it through the returned pointer.
    Value_InitReal(&g_emptyPop, 0.0);
    return &g_emptyPop;
}
