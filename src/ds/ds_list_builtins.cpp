// The list built-ins, and the list entries other subsystems use.
#include <array>

#include "core/builtin_function.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "ds/ds_builtins.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_list.h"
#include "ds/ds_text_format.h"

namespace {

// Resolves argument 0 to a list. A handle that names none is reported as a non-fatal error and
// gives null, so a caller that returns on null leaves its result as it came in.
CDS_List* Guard(TaggedValue* args) { return Ds_Guard(dsLists, QBGI32(args, 0)); }

void ds_list_create(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The table's index for the new list is the handle, and script code receives it as a real.
    Value_InitReal(&result, dsLists.Add(new CDS_List()));
}

void ds_list_destroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t h = QBGI32(args, 0);
    // Only a handle outside the table is reported. One inside it whose list was destroyed before
    // goes on to Ds_End, which then ends nothing and stays silent.
    if (h < 0 || h >= dsLists.length) {
        Ds_ReportMissing();
        return;
    }
    Ds_End(dsLists, h);
}

void ds_list_clear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_List* list = Guard(args)) list->Clear();
}

void ds_list_empty(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The result is written only for a live list, so a missing one answers undefined rather than
    // "empty".
    if (CDS_List* list = Guard(args)) Value_InitReal(&result, list->Size() == 0 ? 1.0 : 0.0);
}

void ds_list_size(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The 0 goes in before the lookup, so a missing list answers 0 as well as reporting. It also
    // sets the kind to real, which lets the next line store the number alone.
    Value_InitReal(&result, 0.0);
    if (CDS_List* list = Guard(args)) result.real = list->Size();
}

void ds_list_add(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The count is checked before the handle is looked at: a call without a value reports the
    // handle error even when the list exists.
    if (argc < 2) {
        Ds_ReportMissing();
        return;
    }
    CDS_List* list = Guard(args);
    if (list == nullptr) return;
    // Values follow the handle and are appended in argument order, so (list, 10, 20) adds two.
    for (int i = 1; i < argc; ++i) {
        list->Add(&args[i]);
    }
}

void ds_list_insert(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // A position equal to the size appends; a negative or larger one changes nothing.
    if (CDS_List* list = Guard(args)) list->Insert(QBGI32(args, 1), &args[2]);
}

void ds_list_replace(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Unlike insert, the position must already exist: the size itself is ignored here.
    if (CDS_List* list = Guard(args)) list->Replace(QBGI32(args, 1), &args[2]);
}

void ds_list_delete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CDS_List* list = Guard(args)) list->Delete(QBGI32(args, 1));
}

void ds_list_find_index(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Answers the first position whose value compares equal, or -1 when none does.
    if (CDS_List* list = Guard(args)) Value_InitReal(&result, list->FindIndex(&args[1]));
}

void ds_list_find_value(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_List* list = Guard(args);
    if (list == nullptr) return;
    // A position outside the list leaves the result untouched and reports nothing. A marked value
    // comes out as its plain handle, without the mark.
    if (const TaggedValue* item = list->GetItem(QBGI32(args, 1))) DsValue_CopyOutAtOnce(&result, item);
}

// The value forms game code calls in its loops: a real handle that names a list and, for a read, a real position.
// Any other argument, or a handle that names nothing, goes to the full routine for its conversion or its error.
bool ListAddValue(TaggedValue&, const TaggedValue& handle, const TaggedValue& value) {
    CDS_List* list = handle.kind == VALUE_REAL ? dsLists.Find(Real_TruncateLow32(handle.real)) : nullptr;
    // Returning false must come before any change to the list, because the full routine then runs
    // the whole call again and would add the value a second time.
    if (list == nullptr) return false;
    list->Add(&value);
    return true;
}

bool ListFindValueValue(TaggedValue& result, const TaggedValue& handle, const TaggedValue& position) {
    if (handle.kind != VALUE_REAL || position.kind != VALUE_REAL) return false;
    const CDS_List* list = dsLists.Find(Real_TruncateLow32(handle.real));
    if (list == nullptr) return false;
    if (const TaggedValue* item = list->GetItem(Real_TruncateLow32(position.real))) DsValue_CopyOutAtOnce(&result, item);
    // True even when the position is outside the list: the untouched result is what the full
    // routine would give too.
    return true;
}

void ds_list_set(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_List* list = Guard(args);
    if (list == nullptr) return;
    const int32_t pos = QBGI32(args, 1);
    // Caught here because Set treats a negative position as a fatal runtime error, while this
    // built-in only prints a console line.
    if (pos < 0) {
        releaseConsole.Output("LIST %d index is negative (%d)\n", QBGI32(args, 0), pos);
        return;
    }
    list->Set(pos, &args[2]);
}

void ds_list_set_pre(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_List* list = Guard(args);
    if (list == nullptr) return;
    // The position goes in unchecked, so a negative one raises Set's fatal error, unlike in
    // ds_list_set.
    list->Set(QBGI32(args, 1), &args[2]);
    DsValue_Copy(&result, &args[2]);
}

void ds_list_set_post(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Set copies the old value into the result before storing the new one. For a position past the
    // end the old value is the filler the list was extended with: real 0, or undefined in a slot
    // that a clear emptied.
    if (CDS_List* list = Guard(args)) list->Set(QBGI32(args, 1), &args[2], &result);
}

void ds_list_copy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_List* destination = Guard(args);
    if (destination == nullptr) return;
    CDS_List* source = Ds_Guard(dsLists, QBGI32(args, 1));
    // A missing source is reported and leaves the destination as it was; passing the null on to
    // Assign would clear it.
    if (source != nullptr) destination->Assign(source);
}

void ds_list_sort(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // True sorts ascending and keeps ties in their order; false sorts descending and reverses
    // them.
    if (CDS_List* list = Guard(args)) list->Sort(QBGB(args, 1));
}

void ds_list_shuffle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Swaps two random positions eight times per value, so a list of 20 gets 160 swaps.
    if (CDS_List* list = Guard(args)) list->Shuffle();
}

// Marks are ORed in: a value carrying both counts as a nested map. Whether the handle names anything is only seen
// when the list is cleared.
void MarkItem(TaggedValue& result, TaggedValue* args, uint32_t mark) {
    // Stays the answer when either the handle or the position names nothing.
    Value_InitReal(&result, -1.0);
    CDS_List* list = Guard(args);
    if (list == nullptr) return;
    TaggedValue* item = list->GetItem(QBGI32(args, 1));
    if (item == nullptr) return;
    // Only the kind changes; the number stays the nested handle. As VALUE_REAL is 0, a marked
    // real's kind is exactly the mark.
    item->kind |= mark;
    DsValue_CopyOut(&result, item);
}

void ds_list_mark_as_list(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    MarkItem(result, args, DS_MARK_LIST);
}

void ds_list_mark_as_map(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    MarkItem(result, args, DS_MARK_MAP);
}

void ds_list_write(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    CDS_List* list = Guard(args);
    if (list == nullptr) return;
    // Write hands over memory-manager text that the caller owns, or null when the text would be
    // too long.
    DsText_Result(&result, list->Write());
}

void ds_list_read(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const HeldResource<CDS_List> held = dsLists.Hold(QBGI32(args, 0));
    const char* text = QBGS(args, 1);
    const bool legacy = argc == 3 && QBGI32(args, 2) > 0;
    // The handle was resolved first, but a missing list is reported only here, after the other
    // arguments have been converted.
    CDS_List* list = Ds_GuardHeld(dsLists, held);
    if (list != nullptr && text != nullptr) list->Read(text, legacy);
}

// Each row gives the script name, the full routine and its argument count. The -1 of ds_list_add
// stands for no fixed count, hence its own check. The two rows with a fourth entry also have a
// value form.
constexpr std::array kListBuiltins = {
    DsBuiltin{"ds_list_create", ds_list_create, 0},
    DsBuiltin{"ds_list_destroy", ds_list_destroy, 1},
    DsBuiltin{"ds_list_clear", ds_list_clear, 1},
    DsBuiltin{"ds_list_copy", ds_list_copy, 2},
    DsBuiltin{"ds_list_size", ds_list_size, 1},
    DsBuiltin{"ds_list_empty", ds_list_empty, 1},
    DsBuiltin{"ds_list_add", ds_list_add, -1, ListAddValue},
    DsBuiltin{"ds_list_insert", ds_list_insert, 3},
    DsBuiltin{"ds_list_replace", ds_list_replace, 3},
    DsBuiltin{"ds_list_delete", ds_list_delete, 2},
    DsBuiltin{"ds_list_find_index", ds_list_find_index, 2},
    DsBuiltin{"ds_list_find_value", ds_list_find_value, 2, ListFindValueValue},
    DsBuiltin{"ds_list_mark_as_list", ds_list_mark_as_list, 2},
    DsBuiltin{"ds_list_mark_as_map", ds_list_mark_as_map, 2},
    DsBuiltin{"ds_list_sort", ds_list_sort, 2},
    DsBuiltin{"ds_list_shuffle", ds_list_shuffle, 1},
    DsBuiltin{"ds_list_write", ds_list_write, 1},
    DsBuiltin{"ds_list_read", ds_list_read, 2},
    DsBuiltin{"ds_list_set", ds_list_set, 3},
    DsBuiltin{"ds_list_set_post", ds_list_set_post, 3},
    DsBuiltin{"ds_list_set_pre", ds_list_set_pre, 3},
};

}  // namespace

std::span<const DsBuiltin> DsListBuiltins() { return kListBuiltins; }

// Only picks the slot. It stays empty, and its handle names no list, until the caller stores one
// there.
int32_t DsLists_AllocSlot() { return dsLists.AllocSlot(); }

int32_t DsList_CreateC() {
    const int32_t handle = DsLists_AllocSlot();
    dsLists.slots[handle] = new CDS_List();
    return handle;
}

// The value is stored as an int64, not a real, so integers beyond 2^53 keep every digit.
void DsList_AddC(int32_t list, int64_t value) {
    CDS_List* target = DsList_FromIndex(list);
    if (target == nullptr) return;
    TaggedValue v;
    Value_InitInt64(&v, value);
    target->Add(&v);
}

void DsList_AddMapC(int32_t list, int32_t map) {
    CDS_List* target = DsList_FromIndex(list);
    if (target == nullptr) return;
    TaggedValue v;
    Value_InitReal(&v, map);
    // Must precede the Size() - 1 below, which finds the new value at the end: with four values
    // already there, the map lands at position 4 and that position is marked.
    target->Add(&v);
    TaggedValue args[2];
    Value_InitReal(&args[0], list);
    Value_InitReal(&args[1], target->Size() - 1);
    TaggedValue result;
    // Gives the result a valid value before the built-in writes it and the release below reads it.
    Value_InitUndefined(&result);
    ds_list_mark_as_map(result, nullptr, nullptr, 2, args);
    DsValue_Release(&result);
}

void DsList_ClearC(int32_t list) {
    // Also destroys the nested structures that marked values own; the list and its handle remain.
    if (CDS_List* target = DsList_FromIndex(list)) target->Clear();
}
