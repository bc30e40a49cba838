// Runner values to and from JSON (json-c). Nested structures travel as maps and lists whose handles carry the map
// or list mark in the value's kind word.
#pragma once

#include <cstdint>
#include <string>

#include "core/tagged_value.h"

struct json_object;
class CDS_List;
class CDS_Map;

// A new JSON object for the value, or none (JSON null): a marked handle that names no structure, undefined, and
// kinds without a JSON form. Under "DsMutex". A structure that contains itself is printed as null where it recurs.
json_object* Value_ToJsonObject(const TaggedValue* v);
json_object* DsMap_ToJsonObject(const CDS_Map* map);
json_object* DsList_ToJsonArray(const CDS_List* list);
// All elements, row after row.
json_object* ValueArray_ToJsonArray(const TaggedValue* arrayValue);

// The JSON text of the map, in the runner's form: "{ \"a\": 1.000000 }", "[ 1.000000, \"x\" ]"; doubles with six
// decimals, "/" escaped. Empty when the handle names no map, and empty with an error when the text would be longer
// than a string holds. Under "DsMutex".
std::string DsMap_ToJsonText(int32_t mapIndex);
// Parses text (an object): with a negative mapIndex a new map holding it, whose handle is returned; otherwise its
// members are added to that map and -1 is returned. -1 when the text does not parse.
int32_t DsMap_FromJsonText(const char* text, int32_t mapIndex);

// A new map (lowest free slot) filled from the object; its handle. Under "DsMutex".
int32_t Json_ToDsMap(json_object* object);
// Adds the object's members in order: null members are skipped, objects and arrays become marked nested maps and
// lists, existing keys are kept.
void Json_FillDsMap(json_object* object, CDS_Map* map);
// A new list (lowest free slot) of the array's elements (null becomes undefined); its handle.
int32_t Json_ToDsList(json_object* array);
// The script object runtime's JSON. A script object as a JSON object with a member per set property, in slot
// order, each value converted as above (a function object, and an object met again inside itself, are null).
json_object* ScriptObject_ToJson(const TaggedValue* v);
// Parses any JSON text into out (fresh storage): objects become script objects, arrays arrays, scalars as
// Json_ToValue; false (out undefined) when the text does not parse.
bool ScriptObject_JsonParse(const char* text, TaggedValue* out);
// The compact JSON text of a value; "null" for values without a JSON form.
std::string ScriptObject_JsonStringify(const TaggedValue* v);

// A scalar JSON value as a runner value (out is fresh storage): null undefined, boolean and numbers reals, string.
void Json_ToValue(json_object* value, TaggedValue* out);
