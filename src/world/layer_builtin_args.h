// What the layer, element and tile-map built-ins share: the count check with its message, the room they address,
// and how a layer or an element is named by an argument.
#pragma once

#include <cstdint>

#include "core/resource_hold.h"
#include "core/tagged_value.h"
#include "world/layer.h"

class CInstance;
class CRoom;

// The name of the built-in that is running, as registered ("" outside a built-in call).
const char* LayerArgs_RunningName();
// True when argc is the count wanted; otherwise "<name>() - wrong number of arguments" (the running built-in's
// name) goes through Error_Show and the answer is false.
bool LayerArgs_CountIs(int argc, int wanted);
// The same with the routine's own message.
bool LayerArgs_CountIs(int argc, int wanted, const char* message);
// The same with the built-in's name between quotation marks, as the legacy tile element routines word it.
bool LayerArgs_CountIsQuoted(int argc, int wanted);
// The running built-in's messages: its name, "()" and the text after it, as a warning on the debug console (no
// error) or through Error_Show.
void LayerArgs_Warn(const char* after);
void LayerArgs_Error(const char* after);

// A field as a getter answers it.
inline double LayerArgs_AsReal(bool value) { return value ? 1.0 : 0.0; }
inline double LayerArgs_AsReal(float value) { return value; }
inline double LayerArgs_AsReal(int32_t value) { return value; }

// A string names a layer, any other value is its id.
CLayer* LayerArgs_Layer(CRoom* room, TaggedValue* args, int n);
// The layer of argument n as a built-in keeps it across game code it runs (a text argument's toString), and that
// same layer while the room still has it: null once it was destroyed.
HeldResource<CLayer> LayerArgs_HoldLayer(CRoom* room, TaggedValue* args, int n);
CLayer* LayerArgs_LiveLayer(CRoom* room, const HeldResource<CLayer>& held);
// The element whose id is argument n when it is of the kind; its layer in *layer when asked.
CLayerElement* LayerArgs_Element(CRoom* room, TaggedValue* args, int n, LayerElementKind kind,
                                 CLayer** layer = nullptr);
template <class T>
T* LayerArgs_ElementAs(CRoom* room, TaggedValue* args, int n, LayerElementKind kind) {
    return static_cast<T*>(LayerArgs_Element(room, args, n, kind));
}
// The routine of every family's destroy built-in (element id): removes the element of that id, whatever its kind;
// its layer goes too when it is dynamic and now empty.
void LayerArgs_DestroyElementRoutine(TaggedValue& result, CInstance* self, CInstance* other, int argc,
                                     TaggedValue* args);
// Adds a new element to the layer, built at once when the room is the running one; the element id.
int32_t LayerArgs_AddElement(CRoom* room, CLayer* layer, CLayerElement* element);
