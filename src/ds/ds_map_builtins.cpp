// The map built-ins, the map entries of the compiled game code and of other subsystems. Every one holds "DsMutex"
// while it reads or changes a map: other threads fill event maps.
#include <array>
#include <cstdarg>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "ds/ds_builtins.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "ds/ds_text_format.h"

namespace {

// Call this with DsMutex held and keep holding it while the pointer is in use, or another thread
// could end the map meanwhile. The result can be null, and the routines below test for that before
// they touch the map.
CDS_Map* Guard(TaggedValue* args) { return Ds_Guard(dsMaps, QBGI32(args, 0)); }

void ds_map_create(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The bucket count is optional, and any argc other than 1 gives 256. The constructor adjusts
    // what is passed: 1000 makes 1024 buckets, and 0 or less makes the default.
    const int32_t buckets = argc == 1 ? QBGI32(args, 0) : CDS_Map::kDefaultBuckets;
    NamedMutexLock lock(DsMutex());
    Value_InitReal(&result, dsMaps.Add(new CDS_Map(buckets)));
}

void ds_map_destroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    const int32_t h = QBGI32(args, 0);
    // Only the range is checked here. A handle inside it goes on to Ds_End whether or not its slot
    // still holds a map.
    if (h < 0 || h >= dsMaps.length) {
        Ds_ReportMissing();
        return;
    }
    Ds_End(dsMaps, h);
}

void ds_map_clear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) map->Clear();
}

void ds_map_copy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    CDS_Map* destination = Guard(args);
    if (destination == nullptr) return;
    // The first argument is the destination and the second the source. A missing source leaves the
    // destination as it was, and giving the same map twice changes nothing, as Assign returns at
    // once.
    CDS_Map* source = Ds_Guard(dsMaps, QBGI32(args, 1));
    if (source != nullptr) destination->Assign(source);
}

void ds_map_size(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) Value_InitReal(&result, map->Size());
}

void ds_map_empty(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) Value_InitReal(&result, map->Empty() ? 1.0 : 0.0);
}

void ds_map_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) Value_InitReal(&result, map->Exists(&args[1]) ? 1.0 : 0.0);
}

void ds_map_add(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    // Set up front so that a missing map still gives a real 0; afterwards only the number inside
    // the result is changed.
    Value_InitReal(&result, 0.0);
    if (CDS_Map* map = Guard(args)) result.real = map->Add(&args[1], &args[2]) ? 1.0 : 0.0;
}

// The add forms take only a plain real as the nested handle, and replace its whole kind word by the mark.
template <class T>
void AddNested(TaggedValue& result, TaggedValue* args, const HandleTable<T>& table, uint32_t mark,
               const char* invalid) {
    NamedMutexLock lock(DsMutex());
    Value_InitReal(&result, 0.0);
    CDS_Map* map = Guard(args);
    if (map == nullptr) return;
    TaggedValue* v = &args[2];
    // The kind is tested first because v->real is meaningful only for a real; the handle is then
    // the truncated number.
    if (v->kind != VALUE_REAL || table.Find(Real_TruncateInt32(v->real)) == nullptr) {
        Error_Report(invalid, false);
        return;
    }
    // Lists and maps are numbered in separate tables, so list 3 may well go into map 3. Only a map
    // mark makes equal numbers mean the same structure.
    if (mark == DS_MARK_MAP && Real_TruncateInt32(v->real) == QBGI32(args, 0)) {
        // A map that owns itself could never be cleared.
        Error_Report("Unable to use same map for add", false);
        return;
    }
    // The mark is written into the argument itself, since Add copies the kind word along with the
    // value and the stored copy is what owns the nested structure. If the key is already present,
    // nothing is stored and the result stays 0.
    v->kind = mark;
    result.real = map->Add(&args[1], v) ? 1.0 : 0.0;
}

void ds_map_add_list(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AddNested(result, args, dsLists, DS_MARK_LIST, "Invalid list index for value");
}

void ds_map_add_map(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    AddNested(result, args, dsMaps, DS_MARK_MAP, "Invalid map index for value");
}

void ds_map_replace(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    Value_InitReal(&result, 0.0);
    // Reads the other way round from ds_map_add: 1 means an existing value was overwritten, and 0
    // means the pair was newly added or the map is missing.
    if (CDS_Map* map = Guard(args)) result.real = map->Replace(&args[1], &args[2]) ? 1.0 : 0.0;
}

// The replace forms take any number as the nested handle and keep its kind (the low 28 bits of the word).
void ds_map_replace_list(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    Value_InitReal(&result, 0.0);
    CDS_Map* map = Guard(args);
    if (map == nullptr) return;
    if (dsLists.Find(QBGI32(args, 2)) == nullptr) {
        Error_Report("Invalid list index for value", false);
        return;
    }
    // The top four bits are cleared before the mark goes in, so a mark the value already carried
    // does not mix with the new one. The low bits still say how the handle number is stored.
    args[2].kind = (args[2].kind & 0x0FFFFFFF) | DS_MARK_LIST;
    result.real = map->Replace(&args[1], &args[2]) ? 1.0 : 0.0;
}

void ds_map_replace_map(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    Value_InitReal(&result, 0.0);
    CDS_Map* map = Guard(args);
    if (map == nullptr) return;
    const int32_t nested = QBGI32(args, 2);
    // Own handle first, then existence: a map given as its own value gets the more specific
    // message.
    if (nested == QBGI32(args, 0)) {
        Error_Report("Unable to use same map for replace", false);
        return;
    }
    if (dsMaps.Find(nested) == nullptr) {
        Error_Report("Invalid map index for value", false);
        return;
    }
    args[2].kind = (args[2].kind & 0x0FFFFFFF) | DS_MARK_MAP;
    result.real = map->Replace(&args[1], &args[2]) ? 1.0 : 0.0;
}

void ds_map_delete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) map->Delete(&args[1]);
}

void ds_map_find_value(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    CDS_Map* map = Guard(args);
    if (map == nullptr) return;
    // The copy is made under the lock, because the entry pointer lasts only as long as the pair
    // does. An absent key leaves result as the caller set it up.
    if (const DsMapEntry* entry = map->Find(&args[1])) DsValue_CopyOut(&result, &entry->value);
}

// The map's key searches give null when there is no such neighbour, or no pair at all; result then
// keeps what it came with.
void CopyKeyOut(TaggedValue& result, const TaggedValue* key) {
    if (key != nullptr) DsValue_CopyOut(&result, key);
}

void ds_map_find_previous(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) CopyKeyOut(result, map->FindPrevious(&args[1]));
}

void ds_map_find_next(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) CopyKeyOut(result, map->FindNext(&args[1]));
}

void ds_map_find_first(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) CopyKeyOut(result, map->FindFirst());
}

void ds_map_find_last(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) CopyKeyOut(result, map->FindLast());
}

void ds_map_set(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    if (CDS_Map* map = Guard(args)) map->Set(&args[1], &args[2]);
}

void ds_map_set_pre(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    // Copied before the lookup, so the new value is the result even when the map is missing. With
    // key "n" going from 5 to 6, this form gives 6 and ds_map_set_post gives 5.
    DsValue_Copy(&result, &args[2]);
    if (CDS_Map* map = Guard(args)) map->Set(&args[1], &args[2]);
}

void ds_map_set_post(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    // Set fills result as raw storage, with the value the key had, or with a copy of the new one
    // if the key was absent. A missing map leaves it untouched.
    if (CDS_Map* map = Guard(args)) map->Set(&args[1], &args[2], &result);
}

void ds_map_write(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    CDS_Map* map = Guard(args);
    if (map == nullptr) return;
    DsText_Result(&result, map->Write());
}

void ds_map_read(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    NamedMutexLock lock(DsMutex());
    // The map is held before the text and the flag are converted and is checked only afterwards,
    // through Ds_GuardHeld, so Read gets the pointer from the latest check. Keep this order.
    const HeldResource<CDS_Map> held = dsMaps.Hold(QBGI32(args, 0));
    const char* text = QBGS(args, 1);
    // The older form needs exactly three arguments and a third one above 0; with two arguments, or
    // a third of 0 or -1, it is off.
    const bool legacy = argc == 3 && QBGI32(args, 2) > 0;
    if (CDS_Map* map = Ds_GuardHeld(dsMaps, held)) map->Read(text, legacy);
}

// The last field is not the most arguments a routine can use: ds_map_create stands with 0 yet
// reads a bucket count, and ds_map_read stands with 2 yet reads a third argument.
constexpr std::array kMapBuiltins = {
    DsBuiltin{"ds_map_create", ds_map_create, 0},
    DsBuiltin{"ds_map_destroy", ds_map_destroy, 1},
    DsBuiltin{"ds_map_clear", ds_map_clear, 1},
    DsBuiltin{"ds_map_copy", ds_map_copy, 2},
    DsBuiltin{"ds_map_size", ds_map_size, 1},
    DsBuiltin{"ds_map_empty", ds_map_empty, 1},
    DsBuiltin{"ds_map_add", ds_map_add, 3},
    DsBuiltin{"ds_map_set", ds_map_set, 3},
    DsBuiltin{"ds_map_set_pre", ds_map_set_pre, 3},
    DsBuiltin{"ds_map_set_post", ds_map_set_post, 3},
    DsBuiltin{"ds_map_add_list", ds_map_add_list, 3},
    DsBuiltin{"ds_map_add_map", ds_map_add_map, 3},
    DsBuiltin{"ds_map_replace", ds_map_replace, 3},
    DsBuiltin{"ds_map_replace_list", ds_map_replace_list, 3},
    DsBuiltin{"ds_map_replace_map", ds_map_replace_map, 3},
    DsBuiltin{"ds_map_delete", ds_map_delete, 2},
    DsBuiltin{"ds_map_exists", ds_map_exists, 2},
    DsBuiltin{"ds_map_find_value", ds_map_find_value, 2},
    DsBuiltin{"ds_map_find_previous", ds_map_find_previous, 2},
    DsBuiltin{"ds_map_find_next", ds_map_find_next, 2},
    DsBuiltin{"ds_map_find_first", ds_map_find_first, 1},
    DsBuiltin{"ds_map_find_last", ds_map_find_last, 1},
    DsBuiltin{"ds_map_write", ds_map_write, 1},
    DsBuiltin{"ds_map_read", ds_map_read, 2},
};

// Runs a map routine from C with a fresh result that is dropped afterwards.
void CallRoutine(BuiltinRoutine routine, int argc, TaggedValue* args) {
    TaggedValue result;
    // Needed because some routines, such as ds_map_destroy and ds_map_clear, never write their
    // result, and it is released below all the same.
    Value_InitUndefined(&result);
    // The instance pointers can be null because the map routines ignore them.
    routine(result, nullptr, nullptr, argc, args);
    DsValue_Release(&result);
    // The arguments are used up by the call: a caller must neither release them nor use them
    // again.
    for (int i = 0; i < argc; ++i) {
        DsValue_Release(&args[i]);
    }
}

// Adds a text key with the given value through the ds_map_add routine.
void AddWithTextKey(BuiltinRoutine routine, int32_t map, const char* key, const TaggedValue& value) {
    // The value is taken over too: it moves into args[2], and CallRoutine releases it, which is
    // why DsMap_AddStringC does not release its string. The routine can also be ds_map_add_list,
    // as in DsMap_AddListC.
    TaggedValue args[3];
    Value_InitReal(&args[0], map);
    Value_InitUndefined(&args[1]);
    Value_MakeString(&args[1], key);
    args[2] = value;
    CallRoutine(routine, 3, args);
}

}  // namespace

std::span<const DsBuiltin> DsMapBuiltins() { return kMapBuiltins; }

int32_t DsMaps_AllocSlot() {
    NamedMutexLock lock(DsMutex());
    return dsMaps.AllocSlot();
}

// The lock covers the lookup alone. A caller that goes on to use the pointer while other threads
// can reach the map has to hold DsMutex around both.
CDS_Map* DsMap_FromIndex(int32_t map) {
    NamedMutexLock lock(DsMutex());
    return dsMaps.Find(map);
}

// False has two meanings: the map is missing, which also raises an error, or the key is already
// present and its value was kept.
bool DsMap_AddFast(int32_t map, const TaggedValue& key, const TaggedValue& value) {
    NamedMutexLock lock(DsMutex());
    CDS_Map* target = dsMaps.Find(map);
    if (target == nullptr) {
        Error_Raise("Data structure with index %d, does not exist", map);
        return false;
    }
    return target->Add(&key, &value);
}

// The first setCount pairs go through Set and the rest are appended unchecked: with count 5 and
// setCount 2, pairs 0 and 1 are set and 2 to 4 inserted. The caller must know that the appended
// keys are new and distinct, or the map ends up with repeats, of which a lookup finds the oldest.
// Reals own nothing, so key and value need no release.
void DsMap_SetRealsFast(int32_t map, int32_t count, const double* keys, const double* values, int32_t setCount) {
    NamedMutexLock lock(DsMutex());
    CDS_Map* target = Ds_Guard(dsMaps, map);
    if (target == nullptr) return;
    TaggedValue key;
    TaggedValue value;
    for (int32_t i = 0; i < count; ++i) {
        Value_InitReal(&key, keys[i]);
        Value_InitReal(&value, values[i]);
        if (i < setCount) {
            target->Set(&key, &value);
        } else {
            target->Insert(DsMapKey_Hash(&key), &key, &value);
        }
    }
}

// Each triple must be passed as exactly const char*, double, const char*, because variadic
// arguments are not converted: write 1.0, not 1. A text that is not null wins over the real, and
// for a repeated key the first triple stays.
int32_t DsMap_CreateFromKeyValues(int32_t count, ...) {
    auto* map = new CDS_Map();
    va_list triples;
    va_start(triples, count);
    for (int32_t i = 0; i < count; ++i) {
        const char* key = va_arg(triples, const char*);
        const double value = va_arg(triples, double);
        const char* text = va_arg(triples, const char*);
        map->AddCKeyValue(key, value, text);
    }
    va_end(triples);
    // The lock is needed only from here, since no other thread can reach the map before it has a
    // handle.
    NamedMutexLock lock(DsMutex());
    return dsMaps.Add(map);
}

bool DsMap_AddStringLocked(int32_t map, const char* key, const char* text) {
    NamedMutexLock lock(DsMutex());
    CDS_Map* target = dsMaps.Find(map);
    // A null text has to become a real string first: AddCKeyValue takes null to mean that the
    // number is the value and would store 0.0. A missing map just gives false, without an error.
    return target != nullptr && target->AddCKeyValue(key, 0.0, text != nullptr ? text : "");
}

bool DsMap_AddRealLocked(int32_t map, const char* key, double value) {
    NamedMutexLock lock(DsMutex());
    CDS_Map* target = dsMaps.Find(map);
    return target != nullptr && target->AddCKeyValue(key, value, nullptr);
}

bool DsMap_AddRealVa(int32_t map, const char* key, double value) {
    if (key == nullptr) return false;
    NamedMutexLock lock(DsMutex());
    CDS_Map* target = dsMaps.Find(map);
    if (target == nullptr) return false;
    // The outcome of the add is dropped, so true means that the map exists, even if the key was
    // present and kept its old value. DsMap_AddRealLocked returns false in that case.
    target->AddCKeyValue(key, value, nullptr);
    return true;
}

void DsMap_DestroyC(int32_t map) {
    TaggedValue args[1];
    Value_InitReal(&args[0], map);
    CallRoutine(ds_map_destroy, 1, args);
}

double DsMap_CreateC() {
    NamedMutexLock lock(DsMutex());
    return dsMaps.Add(new CDS_Map());
}

// Goes through the script routine, so a present key keeps its value, and the caller cannot tell
// because the result is dropped.
void DsMap_AddRealC(int32_t map, const char* key, double value) {
    TaggedValue v;
    Value_InitReal(&v, value);
    AddWithTextKey(ds_map_add, map, key, v);
}

// A double holds any int32 exactly, so nothing is lost on the way.
void DsMap_AddIntC(int32_t map, const char* key, int32_t value) { DsMap_AddRealC(map, key, value); }

void DsMap_AddInt64C(int32_t map, const char* key, int64_t value) {
    TaggedValue v;
    // Stays an int64 because a double is exact only up to 9007199254740992.
    Value_InitInt64(&v, value);
    AddWithTextKey(ds_map_add, map, key, v);
}

void DsMap_AddStringC(int32_t map, const char* key, const char* value) {
    TaggedValue v;
    Value_InitUndefined(&v);
    Value_MakeString(&v, value);
    AddWithTextKey(ds_map_add, map, key, v);
}

void DsMap_AddListC(int32_t map, const char* key, int32_t list) {
    TaggedValue v;
    // The handle has to be a real, as the add forms refuse other kinds. Once added, the list
    // belongs to the map and is destroyed when the map is cleared.
    Value_InitReal(&v, list);
    AddWithTextKey(ds_map_add_list, map, key, v);
}

void DsMap_ClearC(int32_t map) {
    TaggedValue args[1];
    Value_InitReal(&args[0], map);
    CallRoutine(ds_map_clear, 1, args);
}
