// The layer built-ins: finding, creating and destroying layers, their fields, the instances on them, moving
// elements between them, the room they all address and the forced draw depth.
#include "world/layer_builtins.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/array_results.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/shared_string.h"
#include "world/instance_builtins.h"
#include "world/layer_builtin_args.h"
#include "world/object.h"
#include "world/room.h"

namespace {

// layer_has_instance reads a number from here up as an instance id and a smaller one as an object
// index: 100050 names an instance, 3 an object.
constexpr int32_t kFirstInstanceId = 100000;
// The forced draw depth is held within this distance of 0 on both sides: 20000 is stored as 16000
// and -20000 as -16000.
constexpr float kDepthLimit = 16000.0f;

// The target room can change between two calls, so a routine asks for it afresh and then passes
// the same pointer to each lookup it makes.
CRoom* Room() { return Layer_GetTargetRoom(); }

// The instance of a bound instance element, else none.
CInstance* BoundInstance(const CLayerElement* e) {
    // The answer is null for sprites, tile maps and other kinds too, so callers test it before
    // use.
    return e->kind == eLayerElement_Instance ? static_cast<const CLayerInstanceElement*>(e)->instance : nullptr;
}

// The ids of the room's layers that instances did not make, in list order; at one depth only when asked.
std::vector<double> DataLayerIds(CRoom* room, const int32_t* depth) {
    std::vector<double> ids;
    // A null room gives an empty list here, so callers choose what to answer without one.
    for (CLayer* layer = room != nullptr ? room->layers.first : nullptr; layer != nullptr; layer = layer->next) {
        if (!layer->dynamic && (depth == nullptr || layer->depth == *depth)) ids.push_back(layer->id);
    }
    return ids;
}

void F_LayerGetId(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The default is written first, so each early return below leaves a valid answer. The other
    // routines that give a result follow the same pattern, with a default that suits them.
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    if (const CLayer* layer = Layer_FindByName(Room(), QBGS(args, 0))) Value_InitReal(&result, layer->id);
}

void F_LayerGetIdAtDepth(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    std::vector<double> ids;
    // A wrong count does not return early: it falls through with an empty list, so the script gets
    // an array in this case as well.
    if (LayerArgs_CountIs(argc, 1, "layer_get_id_at_depth() - takes a single argument")) {
        const int32_t depth = QBGI32(args, 0);
        ids = DataLayerIds(Room(), &depth);
    }
    // No match is answered as an array holding the single value -1, not as an empty array or a
    // plain number.
    if (ids.empty()) ids.push_back(-1);
    ReturnRealArray(result, ids);
}

void F_LayerGetDepth(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    if (const CLayer* layer = LayerArgs_Layer(Room(), args, 0)) {
        Value_InitReal(&result, layer->depth);
    } else {
        // A missing layer is only a warning on the console. The script goes on with -1, which a
        // real layer at depth -1 would answer too.
        LayerArgs_Warn(" - layer not found in current room\n");
    }
}

void F_LayerCreate(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (argc < 1) {
        LayerArgs_Error(" - must have at least 1 argument");
        return;
    }
    // With one argument the layer is made without a name, because the default name contains the id
    // and the id is known only after creation.
    CLayer* layer = Layer_Create(Room(), QBGI32(args, 0), argc >= 2 ? QBGS(args, 1) : nullptr);
    if (layer == nullptr) {
        LayerArgs_Error(" - can't create layer");
        return;
    }
    if (argc < 2) {
        // The longest name fits exactly: "_layer_" takes 7 characters, a 32-bit id at most 8 hex
        // digits, and the terminator 1, which makes 16. Layer id 1001 gives "_layer_3e9". A longer
        // prefix needs a larger buffer.
        char name[16];
        std::snprintf(name, sizeof name, "%s_%x", "_layer", static_cast<uint32_t>(layer->id));
        Layer_SetName(layer, name);
    }
    Value_InitReal(&result, layer->id);
}

void F_LayerDestroy(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    CRoom* room = Room();
    if (const CLayer* layer = LayerArgs_Layer(room, args, 0)) {
        // The result stays -1 after a successful destroy as well, so a script cannot tell the
        // outcome from it.
        Layer_Destroy(room, layer->id);
    } else {
        LayerArgs_Warn(" - layer not found in current room\n");
    }
}

void F_LayerDestroyInstances(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1, "layer_destroy_instances() - takes one argument")) return;
    CRoom* room = Room();
    const CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - can't find specified layer\n");
        return;
    }
    // Destroy events may change the layer: the elements are taken by id, each looked up again.
    const int32_t layerId = layer->id;
    // Only ids are kept from this walk. Following the next pointers while removing would read an
    // element that a destroy event may already have taken away.
    std::vector<int32_t> ids;
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        // Elements of other kinds are left out here and so stay on the layer.
        if (e->kind == eLayerElement_Instance) ids.push_back(e->id);
    }
    for (int32_t id : ids) {
        CLayer* at = nullptr;
        CLayerElement* e = Layer_FindElement(room, id, &at);
        // An event may have deleted the element or moved it elsewhere. It is removed only if it
        // still exists and still sits on the layer that was named, and that layer is recognised by
        // its id because its record may be gone by now.
        if (e != nullptr && at != nullptr && at->id == layerId) Layer_RemoveElement(room, at, e, true);
    }
}

void F_LayerAddInstance(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    CRoom* room = Room();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (layer == nullptr) {
        LayerArgs_Error(" - could not find specified layer in current room");
        return;
    }
    const int32_t instanceId = QBGI32(args, 1);
    // In the running room the id must belong to an existing instance, which is moved itself. In
    // any other room there is only the id to record, and it is taken without asking whether such
    // an instance exists.
    if (room == CurrentRoom) {
        CInstance* instance = Instance_FindById(instanceId);
        if (instance == nullptr) {
            LayerArgs_Error(" - could not find specified instance");
            return;
        }
        Layer_RemoveInstance(room, instance);
        Layer_AddInstance(room, layer, instance);
        return;
    }
    const int32_t layerId = layer->id;
    // An answer of -1 means that no layer of the room lists the instance, so there is nothing to
    // take it off. Otherwise it leaves its old layer first, which keeps it from being listed on
    // two layers.
    if (const int32_t from = Layer_GetInstanceLayerId(room, instanceId); from != -1) {
        Layer_RemoveInstanceById(room, Layer_FindById(room, from), instanceId);
    }
    // Taking the instance off an emptied dynamic layer may have removed the layer itself.
    layer = Layer_FindById(room, layerId);
    if (layer == nullptr) return;
    // The kind asked of the pool must match the type of the cast, since the instance fields are
    // written through it just below.
    auto* element = static_cast<CLayerInstanceElement*>(ElementPool_Alloc(eLayerElement_Instance));
    // The counter is stepped after its value is taken, so the next element made here gets a
    // different id.
    element->id = Layer_NextElementId++;
    // Only the id is stored. F_LayerInstanceGetInstance reads this field, so it can answer for a
    // room that is not running.
    element->instanceId = instanceId;
    Layer_InsertElement(room, layer, element, false);
}

// True for the instance's own object or an ancestor of it. If object 4 has parent 3, an instance
// of 4 matches both 3 and 4, while an instance of 3 does not match 4. An object index that finds
// no object matches only itself.
bool OfObject(const CInstance* instance, int32_t objectIndex) {
    if (instance->objectIndex == objectIndex) return true;
    const CObject* object = Object_Find(instance->objectIndex);
    return object != nullptr && object->IsDescendantOf(objectIndex);
}

void F_LayerHasInstance(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // A miss keeps this -1, so the routine answers 1 or -1 and not 0.
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    const CLayer* layer = LayerArgs_Layer(Room(), args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - could not find specified layer in current room\n");
        return;
    }
    const int32_t value = QBGI32(args, 1);
    // The value is an instance id from here on. The instance itself knows its layer, so no walk
    // over the elements is needed, and the branch returns before the value could be taken for an
    // object index.
    if (value >= kFirstInstanceId) {
        const CInstance* instance = Instance_FindById(value);
        if (instance == nullptr) {
            LayerArgs_Warn(" - could not find specified instance\n");
        } else if (instance->layer == layer->id) {
            Value_InitReal(&result, 1);
        }
        return;
    }
    // The first match settles the answer. Elements without a bound instance are passed over, so an
    // object is not found on a layer that holds nothing but instance ids.
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        const CInstance* instance = BoundInstance(e);
        if (instance != nullptr && OfObject(instance, value)) {
            Value_InitReal(&result, 1);
            return;
        }
    }
}

void F_LayerSetVisible(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    if (CLayer* layer = LayerArgs_Layer(Room(), args, 0)) {
        // Success leaves the result at -1, the same as failure; only the warning tells them apart.
        layer->visible = QBGB(args, 1);
    } else {
        LayerArgs_Warn(" - could not find specified layer in current room\n");
    }
}

void F_LayerGetVisible(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The default is 0, so a missing layer reads as a hidden one.
    Value_InitReal(&result, 0);
    if (!LayerArgs_CountIs(argc, 1)) return;
    if (const CLayer* layer = LayerArgs_Layer(Room(), args, 0)) {
        Value_InitReal(&result, layer->visible ? 1 : 0);
    } else {
        LayerArgs_Warn(" - could not find specified layer in current room\n");
    }
}

void F_LayerExists(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, 0);
    if (!LayerArgs_CountIs(argc, 1)) return;
    // Absence is an ordinary answer to this question, so unlike the neighbouring routines this one
    // gives no warning.
    if (LayerArgs_Layer(Room(), args, 0) != nullptr) Value_InitReal(&result, 1);
}

// The field is a template argument, so each use in the table below is a plain function of the
// signature the table needs, and one body serves x, y, hspeed and vspeed. A missing layer is
// passed over without a warning.
template <float CLayer::*Field>
void F_LayerSetFloat(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    if (CLayer* layer = LayerArgs_Layer(Room(), args, 0)) layer->*Field = QBGF(args, 1);
}

template <float CLayer::*Field>
void F_LayerGetFloat(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // A layer that is missing and one whose field is 0 give the same answer; layer_exists tells
    // them apart.
    Value_InitReal(&result, 0);
    if (!LayerArgs_CountIs(argc, 1)) return;
    if (const CLayer* layer = LayerArgs_Layer(Room(), args, 0)) Value_InitReal(&result, layer->*Field);
}

// The begin and end scripts need the bare instance that layer scripts run with.
template <int32_t CLayer::*Field>
void F_LayerSetScript(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    CLayer* layer = LayerArgs_Layer(Room(), args, 0);
    if (layer == nullptr) return;
    layer->*Field = QBGI32(args, 1);
    // The value -1 takes the script off the layer again and needs no instance, so one is ensured
    // only when a script has really been set.
    if (layer->*Field != -1) Layer_EnsureScriptInstance();
}

// Kept apart from F_LayerSetScript, although both store an integer, because setting a shader does
// not call for the script instance.
void F_LayerShader(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2)) return;
    if (CLayer* layer = LayerArgs_Layer(Room(), args, 0)) layer->shader = QBGI32(args, 1);
}

// The default for a missing layer is -1, which is also what a layer without a begin or end script
// holds, so the two look alike to the script.
template <int32_t CLayer::*Field>
void F_LayerGetInt(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    if (const CLayer* layer = LayerArgs_Layer(Room(), args, 0)) Value_InitReal(&result, layer->*Field);
}

// The three target-room routines check no count; with no argument at all there is nothing to read.
void F_LayerSetTargetRoom(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The index is only stored here. The room is looked up when a later built-in asks for it
    // through Room(), so the setting lasts until it is set again or reset.
    if (argc >= 1) TargetRoom = QBGI32(args, 0);
}

void F_LayerGetTargetRoom(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // This reads the stored index and not the room, so it answers -1 after a reset.
    Value_InitReal(&result, TargetRoom);
}

void F_LayerResetTargetRoom(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { TargetRoom = -1; }

void F_LayerGetAll(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue*) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
    CRoom* room = Room();
    // Without a room the answer stays the plain number -1 and is not an array.
    if (room != nullptr) ReturnRealArray(result, DataLayerIds(room, nullptr));
}

void F_LayerGetAllElements(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1, "layer_get_all_elements() - takes one argument")) return;
    const CLayer* layer = LayerArgs_Layer(Room(), args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - can't find specified layer\n");
        return;
    }
    std::vector<double> ids;
    // Elements of every kind are listed, in the order the layer holds them.
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) ids.push_back(e->id);
    ReturnRealArray(result, ids);
}

void F_LayerGetName(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1, "layer_get_name() - takes a layer name or ID")) return;
    // The answer changes from a number to a string once the layer is found, so -1 can only mean
    // failure.
    if (const CLayer* layer = LayerArgs_Layer(Room(), args, 0)) Value_SetString(&result, layer->name.c_str());
}

void F_LayerDepth(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2, "layer_depth() - wrong number of parameters")) return;
    CRoom* room = Room();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (layer == nullptr) {
        LayerArgs_Warn(" - can't find specified layer\n");
        return;
    }
    const int32_t depth = QBGI32(args, 1);
    // The layer moves first, to its new place in the room's depth order. The instances carry a
    // depth of their own, which the loop below brings into line: moving a layer from 10 to 50 sets
    // each bound instance on it to 50.
    Layer_SetDepth(room, layer, depth, false);
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (CInstance* instance = BoundInstance(e)) {
            instance->depth = static_cast<float>(depth);
            // Writing the field alone is not enough: the instance is also queued as changed, so
            // that whatever works through the depth change list learns of it.
            PendingInstanceList_Add(&Instance_DepthChangeList, instance);
        }
    }
}

// The element named by argument 0 for the two element queries, with their messages; none when missing.
CLayerElement* QueriedElement(CRoom* room, TaggedValue* args) {
    // The room is tested before the lookup, so that a missing room gets a message of its own
    // instead of being reported as a missing element.
    if (room == nullptr) {
        LayerArgs_Warn(" - room is invalid\n");
        return nullptr;
    }
    // The layer is not asked for here, since a caller that needs it reads the element's own layer
    // field.
    CLayerElement* element = Layer_FindElement(room, QBGI32(args, 0), nullptr);
    if (element == nullptr) LayerArgs_Warn(" - can't find specified element\n");
    return element;
}

void F_LayerGetElementLayer(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1, "layer_get_element_layer() - takes a single parameter")) return;
    const CLayerElement* element = QueriedElement(Room(), args);
    if (element == nullptr) return;
    // An element can be found and still belong to no layer, so the pointer is tested before its id
    // is read.
    if (element->layer == nullptr) {
        LayerArgs_Warn(" - element is not on a valid layer\n");
        return;
    }
    Value_InitReal(&result, element->layer->id);
}

void F_LayerGetElementType(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1, "layer_get_element_type() - takes a single parameter")) return;
    // The script receives the number of the LayerElementKind value, so renumbering that enum would
    // change what existing scripts see.
    if (const CLayerElement* element = QueriedElement(Room(), args)) Value_InitReal(&result, element->kind);
}

void F_LayerElementMove(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 2, "layer_element_move() - takes two parameters")) return;
    CRoom* room = Room();
    CLayerElement* element = QueriedElement(room, args);
    if (element == nullptr) return;
    // The target is read as an id only. Unlike the routines that go through LayerArgs_Layer, this
    // one takes no layer name.
    CLayer* layer = Layer_FindById(room, QBGI32(args, 1));
    if (layer == nullptr) {
        LayerArgs_Warn(" - can't find target layer\n");
        return;
    }
    // Element and layer were both looked up in the same room, so an element cannot be moved from
    // one room to another this way.
    Layer_MoveElement(room, element, layer);
}

// The result is not written, neither on success nor after a wrong count, so the caller's value
// stands.
void F_LayerForceDrawDepth(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (!LayerArgs_CountIs(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
    ForcedDrawDepth.forced = QBGB(args, 0);
    // The depth is stored even when forcing is being switched off. After the arguments 0 and 0,
    // layer_get_forced_depth answers 0 and no longer the depth that was in force before.
    ForcedDrawDepth.depth = std::clamp(QBGF(args, 1), -kDepthLimit, kDepthLimit);
}

void F_LayerIsDrawDepthForced(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, ForcedDrawDepth.forced ? 1 : 0);
}

void F_LayerGetForcedDepth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, ForcedDrawDepth.depth);
}

void F_LayerInstanceGetInstance(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The default is -4 here, not the -1 used by most neighbours. It stands for a wrong count, an
    // unknown element and an element of another kind alike.
    Value_InitReal(&result, -4);
    if (!LayerArgs_CountIs(argc, 1)) return;
    if (const auto* e = LayerArgs_ElementAs<CLayerInstanceElement>(Room(), args, 0, eLayerElement_Instance)) {
        // The stored id is answered instead of going through the instance pointer, which works for
        // elements that have no bound instance.
        Value_InitReal(&result, e->instanceId);
    }
}

// A layer keeps its active instances first and its deactivated ones last: deactivating walks from the front and
// stops at the first deactivated instance, activating walks from the back and stops at the first active one.
void F_InstanceActivateLayer(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, 0);
    if (!LayerArgs_CountIs(argc, 1)) return;
    const CLayer* layer = LayerArgs_Layer(Room(), args, 0);
    // A missing layer gives a loop that does not run, and the answer is 0 with no warning.
    for (const CLayerElement* e = layer != nullptr ? layer->elements.last : nullptr; e != nullptr; e = e->prev) {
        CInstance* instance = BoundInstance(e);
        // Sprites and other elements may stand between instances. They must be skipped and must
        // not end the walk, or instances beyond them would be missed.
        if (instance == nullptr) continue;
        // With the order c, a, b and only b deactivated, the walk switches b on and stops at a.
        // The early stop is right only while that order holds, so code that places instances on a
        // layer must keep it.
        if ((instance->flags & INSTANCE_DEACTIVATED) == 0) break;
        Instance_SetActivation(instance, true);
    }
}

void F_InstanceDeactivateLayer(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, 0);
    if (!LayerArgs_CountIs(argc, 1)) return;
    const CLayer* layer = LayerArgs_Layer(Room(), args, 0);
    for (const CLayerElement* e = layer != nullptr ? layer->elements.first : nullptr; e != nullptr; e = e->next) {
        CInstance* instance = BoundInstance(e);
        if (instance == nullptr) continue;
        // With the order b, a, c and only c deactivated, b and a are switched off and the walk
        // stops at c. A second call stops at the first instance it meets, so nothing is queued
        // twice.
        if ((instance->flags & INSTANCE_DEACTIVATED) != 0) break;
        Instance_SetActivation(instance, false);
    }
}

// Each row gives the script name, the routine and an argument number. That number does not stand
// in for the checks in the routines: layer_create is listed with 2 and still accepts 1. The layer
// tests pin the size of this table at 41 and the name of its last row, so a new row means changing
// them too.
constexpr BuiltinSpec kLayerBuiltins[] = {
    {"layer_get_id", F_LayerGetId, 1},
    {"layer_get_id_at_depth", F_LayerGetIdAtDepth, 1},
    {"layer_get_depth", F_LayerGetDepth, 1},
    {"layer_create", F_LayerCreate, 2},
    {"layer_destroy", F_LayerDestroy, 1},
    {"layer_destroy_instances", F_LayerDestroyInstances, 1},
    {"layer_add_instance", F_LayerAddInstance, 2},
    {"layer_has_instance", F_LayerHasInstance, 2},
    {"layer_set_visible", F_LayerSetVisible, 2},
    {"layer_get_visible", F_LayerGetVisible, 1},
    {"layer_exists", F_LayerExists, 1},
    {"layer_x", F_LayerSetFloat<&CLayer::x>, 2},
    {"layer_y", F_LayerSetFloat<&CLayer::y>, 2},
    {"layer_hspeed", F_LayerSetFloat<&CLayer::hspeed>, 2},
    {"layer_vspeed", F_LayerSetFloat<&CLayer::vspeed>, 2},
    {"layer_get_x", F_LayerGetFloat<&CLayer::x>, 1},
    {"layer_get_y", F_LayerGetFloat<&CLayer::y>, 1},
    {"layer_get_hspeed", F_LayerGetFloat<&CLayer::hspeed>, 1},
    {"layer_get_vspeed", F_LayerGetFloat<&CLayer::vspeed>, 1},
    {"layer_script_begin", F_LayerSetScript<&CLayer::beginScript>, 2},
    {"layer_script_end", F_LayerSetScript<&CLayer::endScript>, 2},
    {"layer_shader", F_LayerShader, 2},
    {"layer_get_script_begin", F_LayerGetInt<&CLayer::beginScript>, 1},
    {"layer_get_script_end", F_LayerGetInt<&CLayer::endScript>, 1},
    {"layer_get_shader", F_LayerGetInt<&CLayer::shader>, 1},
    {"layer_set_target_room", F_LayerSetTargetRoom, 1},
    {"layer_get_target_room", F_LayerGetTargetRoom, 0},
    {"layer_reset_target_room", F_LayerResetTargetRoom, 0},
    {"layer_get_all", F_LayerGetAll, 0},
    {"layer_get_all_elements", F_LayerGetAllElements, 1},
    {"layer_get_name", F_LayerGetName, 1},
    {"layer_depth", F_LayerDepth, 2},
    {"layer_get_element_layer", F_LayerGetElementLayer, 1},
    {"layer_get_element_type", F_LayerGetElementType, 1},
    {"layer_element_move", F_LayerElementMove, 2},
    {"layer_force_draw_depth", F_LayerForceDrawDepth, 2},
    {"layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0},
    {"layer_get_forced_depth", F_LayerGetForcedDepth, 0},
    {"layer_instance_get_instance", F_LayerInstanceGetInstance, 1},
    {"instance_activate_layer", F_InstanceActivateLayer, 1},
    {"instance_deactivate_layer", F_InstanceDeactivateLayer, 1},
};

}  // namespace

// The span points at the constant table above, which lives as long as the program, so callers may
// keep it.
std::span<const BuiltinSpec> LayerBuiltins() { return kLayerBuiltins; }

