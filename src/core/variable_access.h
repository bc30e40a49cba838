// How game code reaches variables by id: built-in variables (ids below 10000, through the built-in variable
// table), member slots (100000 + slot) of one object, of the instances a target names, and of the global object;
// the globals' save form and the per-variable flags.
//
// Targets: -3 every active instance of the room, 0 to 99999 an object index (its instances and its
// descendants'), 100000 and above an instance id. Other negative targets name nothing here: callers resolve self,
// other and the globals themselves.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

class IBuffer;
class ZARaziduRira;

// Set by Variable_GetTargetValue when it found no instance to read.
inline bool Variable_NoInstance = false;

// out (an initialised value) becomes the variable, or one cell of it for an array index. Built-in variables of
// the instance group read as undefined on an object that is not an instance.
bool Variable_GetValue(ZARaziduRira* object, int32_t id, int32_t arrayIndex, TaggedValue* out);
// Stores value into the variable or one cell of it. False for a read-only built-in variable, and for one of the
// instance group on an object that is not an instance (nothing changes).
bool Variable_SetValue(ZARaziduRira* object, int32_t id, int32_t arrayIndex, const TaggedValue* value);

// Reads from the first instance the target names.
bool Variable_GetTargetValue(int32_t target, int32_t id, int32_t arrayIndex, TaggedValue* out);
// Writes into every instance the target names; raises "Unable to find any instance for object index ..." when
// it names none.
bool Variable_SetTargetValue(int32_t target, int32_t id, int32_t arrayIndex, const TaggedValue* value);
// Reads as Variable_GetTargetValue and raises the matching error when that fails.
void Variable_TargetError(int32_t target, int32_t id, int32_t arrayIndex, TaggedValue* out);
// The object name of a target: an object index names its object ("<undefined>" when it has none); an instance id
// of a live instance, or -3 (the room's first active instance), names that instance's object; everything else is
// "<unknown_object>". -3 with no active instance also sets Variable_NoInstance.
const char* Object_NameOf(int32_t target);
// The forms of compiled code for member slots of other instances: no name, no built-in, no error.
bool Variable_GetInstanceValue(int32_t target, int32_t slot, int32_t arrayIndex, TaggedValue* out);
bool Variable_SetInstanceValue(int32_t target, int32_t slot, int32_t arrayIndex, const TaggedValue* value);

// Global variables: member slots of the global object. An unset global whose name is a built-in function's
// reads as a method value of that function.
bool Variable_GlobalGet(int32_t id, int32_t arrayIndex, TaggedValue* out);
void Variable_GlobalSet(int32_t id, int32_t arrayIndex, const TaggedValue* value);

// The globals in a game save: the global count, each global slot's value, the per-variable flags. False when a value
// would not fit in the buffer (the record is then cut short there).
bool Variable_GlobalsSerialise(IBuffer* buffer);
// Restores what Variable_GlobalsSerialise wrote. A save with another global count raises "Save game format has
// changed"; it, and a damaged save, answer false with the running game untouched. With apply false the record is
// only read and checked.
bool Variable_GlobalsDeserialise(IBuffer* buffer, bool apply = true);

// The scope chain of the bytecode interpreter: scope objects linked from the innermost outward through each
// object's runtime word. Every visit looks the slot up as ZARaziduRira_GetSlot does (a member map gains the member,
// unset); objects without slots are passed over.
inline ZARaziduRira* ScopeChain_Head = nullptr;
// out becomes the first set value of the variable along the chain (an accessor pair's getter value); it stays unset
// when no scope has it. True when a value was found, else the last read's result (false when nothing was read).
bool ScopeChain_Get(int32_t id, int32_t arrayIndex, TaggedValue* out);
// Assigns to the first scope whose slot is set, else to the innermost scope; an accessor pair's setter takes the
// value. A slot keeps its attributes; a new one gets 7.
void ScopeChain_Slot(int32_t id, int32_t arrayIndex, const TaggedValue* value);
// The first scope whose slot is set decides: a deletable slot (attribute 2) becomes unset (true), any other
// refuses (false). True when no scope has the variable.
bool ScopeChain_Delete(int32_t id, int32_t arrayIndex);

// Sets the working folder text (runner::WorkingDirectory) from the game file's path: everything up to and
// including the last '/' (else the last '\'); empty when the path has no separator or only one at its start. A
// folder that is not empty is also written, between two rows of '#', to the silent console as "pwd".
void Variable_SetWorkingFolder(const char* gameFilePath);

// The per-variable flags: one byte per member variable id, 10000 of them, zero at preparation.
void VariableFlags_Init();
// The flag byte of a variable id; 0 outside the table.
uint8_t VariableFlags_Get(int32_t id);
void VariableFlags_Free();
