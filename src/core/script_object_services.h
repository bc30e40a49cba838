// What the value model asks of the script object runtime: whether an object is a function, and an object's own
// "toString". Until that runtime exists an object's properties are its named members.
#pragma once

#include <cstdint>

#include "core/builtin_variables.h"
#include "core/tagged_value.h"

// True for a function object ("method" values).
bool JS_IsFunctionObject(const ZARaziduRira* object);
// Looks name up along the prototype chain; out is left unset when the name is absent.
void JS_GetProperty(ZARaziduRira* object, TaggedValue* out, const char* name);
// True for a callable function object.
bool JS_IsCallable(const TaggedValue* v);
// Calls function with self and the arguments when it is a function object, else does nothing; result (set up by
// the caller) receives the call's result. A built-in bound as a method value runs through the dispatcher, given
// undefined for each argument it declares past those passed.
void JS_CallIfFunction(ZARaziduRira* self, ZARaziduRira* other, TaggedValue* result, const TaggedValue* function,
                       int32_t argc, TaggedValue* args);

// An accessor pair (object kind 2) whose two direct slots hold the built-in variable's getter and setter (null:
// read-only). It is never collected: the caller owns it and deletes it.
ZARaziduRira* Accessor_MakeFromBuiltin(BuiltinVariableGetter getter, BuiltinVariableSetter setter);

// The accessor-pair calls of the scope chain: the getter of accessor with self leaves its value in out (which
// holds the accessor value on entry; undefined when self is no instance); the setter receives value (nothing for
// a read-only pair).
void JS_CallGetter(ZARaziduRira* accessor, ZARaziduRira* self, TaggedValue* out);
void JS_CallSetter(ZARaziduRira* accessor, ZARaziduRira* self, const TaggedValue* value);

// The script object runtime's number conversion of a string or object value. A text that is not a whole decimal or
// hexadecimal number with optional sign and surrounding blanks (the grammar is beside the parser), and an object,
// give the failure not-a-number: every payload bit set except the sign bit. An instance converts to its id.
TaggedValue JS_ToNumber(const TaggedValue* v);
constexpr uint64_t kJSConversionNaNBits = 0x7FFFFFFFFFFFFFFFull;
