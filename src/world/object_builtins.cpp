// The object built-ins: create, delete and inspect object resources and change them at run time. Setters change
// the resource only; instances keep what they copied from it at creation.
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "world/event_lists.h"
#include "world/object.h"
#include "world/world_builtins.h"

namespace {

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// True when list is the with-descendants list of one of the object's ancestors.
bool IsAncestorList(const CObject* object, const ObjectInstanceList* list) {
    // The walk starts at the parent, so the object's own with-descendants list never matches and
    // its instances stay in it.
    for (const CObject* above = object->parent; above != nullptr; above = above->parent) {
        if (list == &above->instancesWithDescendants) return true;
    }
    return false;
}

// Moves the instances of object and its descendants out of the with-descendants lists of its ancestors.
void UnlinkFromAncestors(CObject* object) {
    // Walks the object's own list while nodes are taken out of other lists. That stays valid
    // because IsAncestorList rejects the object's own list, so the node that drives this loop is
    // not removed.
    for (ObjectInstanceNode* node = object->instancesWithDescendants.first; node != nullptr; node = node->next) {
        for (ObjectInstanceNode* held = node->instance->objectNodes; held != nullptr;) {
            // Read before the removal, so that the walk along the instance's nodes does not depend
            // on held once it has left its list.
            ObjectInstanceNode* nextHeld = held->nextOfInstance;
            if (IsAncestorList(object, held->list)) ObjectInstanceList_Remove(held);
            held = nextHeld;
        }
    }
    // The parent's child map is keyed by object index, and the entry goes before the parent
    // pointer is cleared, which is the only way here to reach that map.
    if (object->parent != nullptr) {
        ChildMap& siblings = object->parent->children;
        const int32_t slot = siblings.Find(object->objectIndex);
        if (slot >= 0) siblings.RemoveAt(slot);
    }
    // Cleared last: IsAncestorList climbs from this pointer, so clearing it earlier would leave
    // the ancestors' lists untouched.
    object->parent = nullptr;
}

// The reverse of UnlinkFromAncestors, after the parent was set.
void LinkToAncestors(CObject* object) {
    if (object->parent == nullptr) return;
    object->parent->children.Insert(object->objectIndex, object);
    // Every instance gets one new node per ancestor. With 3 instances below a parent and a
    // grandparent, 6 nodes are appended. The instances must not be in those lists yet, which
    // UnlinkFromAncestors sees to.
    for (ObjectInstanceNode* node = object->instancesWithDescendants.first; node != nullptr; node = node->next) {
        for (CObject* above = object->parent; above != nullptr; above = above->parent) {
            ObjectInstanceList_Append(&above->instancesWithDescendants, node->instance);
        }
    }
}

void ObjectAdd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { SetReal(result, Object_Add()); }

// The result is 1 after a deletion and 0 after either failure. Existence is tested first, so that
// a false from Object_Delete can be reported as an object still in use.
void ObjectDelete(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    if (!Object_Exists(index)) {
        Error_Report("Trying to delete non-existing object.", false);
        SetReal(result, 0);
    } else if (!Object_Delete(index)) {
        Error_Report("Trying to delete an object that still has instances or child objects.", false);
        SetReal(result, 0);
    } else {
        SetReal(result, 1);
    }
}

// Reads none of its arguments and leaves the result as it was; the console line is its only
// effect.
void ObjectEventAdd(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    debugOutputConsole.Output("object_event_add :: deprecated function\n");
}

void ObjectEventClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const CObject* object = Object_Find(QBGI32(args, 0));
    if (object != nullptr && object->GetOwnEvent(QBGI32(args, 1), QBGI32(args, 2)) != nullptr) {
        Object_BuildEventLists();
    }
}

void ObjectExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Object_Exists(QBGI32(args, 0)) ? 1 : 0);
}

// A getter of an int32 field, -1 for a missing object.
template <int32_t CObject::*Field>
void GetField(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CObject* object = Object_Find(QBGI32(args, 0));
    // A field that holds -1 itself, such as parentIndex of an object without a parent, gives the
    // same answer as a missing object.
    SetReal(result, object != nullptr ? object->*Field : -1);
}

// Stores the value as converted to int32. A missing object is passed over without an error
// message, unlike in ObjectDelete.
template <int32_t CObject::*Field>
void SetField(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CObject* object = Object_Find(QBGI32(args, 0));
    const int32_t value = QBGI32(args, 1);
    if (object != nullptr) object->*Field = value;
}

// Tests one bit of the flags. A missing object gives 0, the same as a cleared flag, where GetField
// gives -1.
template <uint32_t Flag>
void GetFlag(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CObject* object = Object_Find(QBGI32(args, 0));
    SetReal(result, object != nullptr && (object->flags & Flag) != 0 ? 1 : 0);
}

template <uint32_t Flag>
void SetFlag(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CObject* object = Object_Find(QBGI32(args, 0));
    const bool on = QBGB(args, 1);
    if (object == nullptr) return;
    // Only the bits of Flag change; the object's other flags keep their state whether it is
    // switched on or off.
    object->flags = on ? object->flags | Flag : object->flags & ~Flag;
}

void ObjectGetName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_MakeString(&result, Object_Name(QBGI32(args, 0)));
}

// usesPhysics is a member of its own and not a bit of flags, so GetFlag cannot serve it.
void ObjectGetPhysics(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CObject* object = Object_Find(QBGI32(args, 0));
    SetReal(result, object != nullptr && object->usesPhysics ? 1 : 0);
}

void ObjectIsAncestor(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CObject* object = Object_Find(QBGI32(args, 0));
    const int32_t ancestor = QBGI32(args, 1);
    // The direct parent is matched by its index, more distant ancestors by IsDescendantOf. The
    // conditional operator binds last, so the whole condition picks between 1 and 0.
    SetReal(result, object != nullptr && (object->parentIndex == ancestor || object->IsDescendantOf(ancestor)) ? 1 : 0);
}

// Takes off the inherited events, changes the links, then inherits again from whatever parent the
// object has at the end. A missing object, or one named as its own parent, returns before anything
// is touched. Any negative parent index detaches the object and is stored as -1.
void ObjectSetParent(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t index = QBGI32(args, 0);
    const int32_t parentIndex = QBGI32(args, 1);
    CObject* object = Object_Find(index);
    if (index == parentIndex || object == nullptr) return;
    // Must come before the parent changes: InheritEvents fills in from the new ancestors, and
    // events left from the old parent would otherwise stay in the object's map.
    object->StripInheritedEvents();
    bool changed = false;
    if (parentIndex < 0) {
        UnlinkFromAncestors(object);
        object->parentIndex = -1;
    } else if (CObject* parent = Object_Find(parentIndex); parent == nullptr) {
        Error_Report("Setting a non-existing parent.", false);
    } else if (parent->IsDescendantOf(index)) {
        // If A is the parent of B, making B the parent of A is refused here, because B is a
        // descendant of A. With such a loop, the walks up the parent pointers in this file would
        // not end.
        Error_Report("Creating a cycle in the parent relation.", false);
    } else {
        // Runs while object->parent is still the old parent, because the lists to leave are found
        // through it. LinkToAncestors in turn needs the new pointer, so the assignment stands
        // between the two.
        UnlinkFromAncestors(object);
        object->parentIndex = parentIndex;
        object->parent = parent;
        LinkToAncestors(object);
        changed = true;
    }
    // Also reached after the two errors: the old parent is still set then, and the events stripped
    // above come back from it.
    object->InheritEvents();
    if (changed) Object_BuildEventLists();
}

// Each entry holds the script name, the handler and the argument count. The handlers index args
// without looking at the count they are passed, so the number here has to cover the highest index
// read: ObjectIsAncestor reads args 0 and 1, hence 2.
constexpr BuiltinSpec kObjectBuiltins[] = {
    {"object_add", ObjectAdd, 0},
    {"object_delete", ObjectDelete, 1},
    {"object_event_add", ObjectEventAdd, 4},
    {"object_event_clear", ObjectEventClear, 3},
    {"object_exists", ObjectExists, 1},
    {"object_get_depth", GetField<&CObject::depth>, 1},
    {"object_get_mask", GetField<&CObject::maskIndex>, 1},
    {"object_get_name", ObjectGetName, 1},
    {"object_name", ObjectGetName, 1},
    {"object_get_parent", GetField<&CObject::parentIndex>, 1},
    {"object_get_persistent", GetFlag<OBJECT_PERSISTENT>, 1},
    {"object_get_physics", ObjectGetPhysics, 1},
    {"object_get_solid", GetFlag<OBJECT_SOLID>, 1},
    {"object_get_sprite", GetField<&CObject::spriteIndex>, 1},
    {"object_get_visible", GetFlag<OBJECT_VISIBLE>, 1},
    {"object_is_ancestor", ObjectIsAncestor, 2},
    {"object_set_collisions", SetFlag<OBJECT_COLLISIONS_ENABLED>, 2},
    {"object_set_depth", SetField<&CObject::depth>, 2},
    {"object_set_mask", SetField<&CObject::maskIndex>, 2},
    {"object_set_parent", ObjectSetParent, 2},
    {"object_set_persistent", SetFlag<OBJECT_PERSISTENT>, 2},
    {"object_set_solid", SetFlag<OBJECT_SOLID>, 2},
    {"object_set_sprite", SetField<&CObject::spriteIndex>, 2},
    {"object_set_visible", SetFlag<OBJECT_VISIBLE>, 2},
};

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const BuiltinSpec> ObjectBuiltins() { return kObjectBuiltins; }
