/*
 * Checks the argument count of the layer built-ins, words their messages with the running
 * built-in's name, and turns an argument into a layer or element of the room passed in. A failed
 * count check has already shown its error when it answers false, so the caller just returns with
 * the default result it set beforehand. A layer that must outlast game code is kept by id and
 * looked up again before use.
 */
#include "world/layer_builtin_args.h"

#include <string>

#include "core/builtin_function.h"
#include "core/debug_console.h"
#include "core/runtime_error.h"
#include "world/room.h"

const char* LayerArgs_RunningName() {
    const BuiltinFunctionEntry* entry = Function_Current();
    return entry != nullptr ? entry->name : "";
}

// The messages are built only for a wrong count: these checks run on every call of a layer built-in.
bool LayerArgs_CountIs(int argc, int wanted) {
    if (argc == wanted) return true;
    return LayerArgs_CountIs(argc, wanted, (std::string(LayerArgs_RunningName()) + "() - wrong number of arguments").c_str());
}

bool LayerArgs_CountIs(int argc, int wanted, const char* message) {
    if (argc == wanted) return true;
    Error_Show(message, false);
    return false;
}

bool LayerArgs_CountIsQuoted(int argc, int wanted) {
    if (argc == wanted) return true;
    return LayerArgs_CountIs(argc, wanted,
                             ("\"" + std::string(LayerArgs_RunningName()) + "\"() - wrong number of arguments").c_str());
}

void LayerArgs_Warn(const char* after) { DebugConsole().Output("%s()%s", LayerArgs_RunningName(), after); }

void LayerArgs_Error(const char* after) { Error_Show((std::string(LayerArgs_RunningName()) + "()" + after).c_str(), false); }

CLayer* LayerArgs_Layer(CRoom* room, TaggedValue* args, int n) {
    // Only the masked kind bits choose between name and id, so any extra bits in the kind do not
    // matter.
    if ((args[n].kind & VALUE_KIND_MASK) == VALUE_STRING) return Layer_FindByName(room, QBGS(args, n));
    return Layer_FindById(room, QBGI32(args, n));
}

HeldResource<CLayer> LayerArgs_HoldLayer(CRoom* room, TaggedValue* args, int n) {
    CLayer* layer = LayerArgs_Layer(room, args, n);
    return layer != nullptr ? HeldResource<CLayer>(layer->id, layer) : HeldResource<CLayer>();
}

CLayer* LayerArgs_LiveLayer(CRoom* room, const HeldResource<CLayer>& held) {
    return held.Live([room](int32_t id) { return Layer_FindById(room, id); });
}

CLayerElement* LayerArgs_Element(CRoom* room, TaggedValue* args, int n, LayerElementKind kind, CLayer** layer) {
    CLayerElement* element = Layer_FindElement(room, QBGI32(args, n), layer);
    // This kind check is what makes the static_cast in LayerArgs_ElementAs valid.
    return element != nullptr && element->kind == kind ? element : nullptr;
}

void LayerArgs_DestroyElementRoutine(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The result stays -1 whether or not an element was removed.
    Value_InitReal(&result, -1);
    if (!LayerArgs_CountIs(argc, 1)) return;
    Layer_DeleteElement(Layer_GetTargetRoom(), QBGI32(args, 0), true, false);
}

int32_t LayerArgs_AddElement(CRoom* room, CLayer* layer, CLayerElement* element) {
    return Layer_AddElement(room, layer, element, room == CurrentRoom);
}
