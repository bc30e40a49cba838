// ds_set_precision and ds_exists, and the registrar of every data-structure built-in.
#include "ds/ds_builtins.h"

#include <array>

#include "ds/ds_common.h"
#include "ds/ds_grid.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "ds/ds_priority.h"
#include "ds/ds_queue.h"
#include "ds/ds_stack.h"

namespace {

// The precision is one setting shared by the data structures, not a property of a single handle.
void ds_set_precision(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { DsPrecision_Set(QBGR(args, 0)); }

// Kinds: 1 map, 2 list, 3 stack, 4 queue, 5 grid, 6 priority queue.
void ds_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t handle = QBGI32(args, 0);
    const int32_t kind = QBGI32(args, 1);
    // The lock covers the lookup only, so the answer describes that moment; a structure may be
    // destroyed right after it.
    NamedMutexLock lock(DsMutex());
    bool exists = false;
    switch (kind) {
        case 1: exists = dsMaps.Find(handle) != nullptr; break;
        case 2: exists = dsLists.Find(handle) != nullptr; break;
        case 3: exists = dsStacks.Find(handle) != nullptr; break;
        case 4: exists = dsQueues.Find(handle) != nullptr; break;
        case 5: exists = dsGrids.Find(handle) != nullptr; break;
        case 6: exists = dsPriorities.Find(handle) != nullptr; break;
        // An unknown kind is no error: exists stays false and the script gets 0.
        default: break;
    }
    Value_InitReal(&result, exists ? 1.0 : 0.0);
}

constexpr std::array kGeneralBuiltins = {
    DsBuiltin{"ds_set_precision", ds_set_precision, 1},
    DsBuiltin{"ds_exists", ds_exists, 2},
};

}  // namespace

void DataStructureFunctions_Register() {
    // The group order is the registration order, which the registration test compares entry by
    // entry, so a new group or entry has to go in at the matching place in both.
    const std::span<const DsBuiltin> groups[] = {
        kGeneralBuiltins, DsStackBuiltins(),    DsQueueBuiltins(),    DsListBuiltins(),
        DsMapBuiltins(),  DsSecureMapBuiltins(), DsPriorityBuiltins(), DsGridBuiltins(),
    };
    for (const auto& group : groups) {
        for (const DsBuiltin& entry : group) {
            Function_Add(entry.name, entry.routine, entry.argumentCount);
            // The value form is attached by name, so the function has to be added first. Entries
            // that leave valueTwo null keep just the ordinary routine.
            if (entry.valueTwo != nullptr) Function_SetValueForm(entry.name, entry.valueTwo);
        }
    }
}
