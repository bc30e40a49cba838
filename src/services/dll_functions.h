// Functions of extension libraries: shared objects in the program folder that game code defines by library and
// function name and then calls by the id the definition answers. Main thread only.
#pragma once

#include <cstdint>

struct TaggedValue;

constexpr int32_t kDllMaxArguments = 16;
// Beyond this many arguments a function takes numbers only.
constexpr int32_t kDllMaxMixedArguments = 4;

// Loads the library (a name ending in ".dll" stands for the ".so" of the same name) and finds the function. The
// call type (0 cdecl, 1 stdcall) makes no difference on this platform. stringArgs holds one flag per argument
// (true: a text, else a number). Answers the function's id, or -1 after a console message: too many arguments,
// texts among more than four arguments, a library that cannot be loaded, a function it lacks.
int32_t DLL_Define(const char* dll, const char* function, int32_t callType, int32_t argc, const bool* stringArgs,
                   bool stringResult);
// result (released first) becomes the real 0; when id names a defined function that is still loaded and takes argc
// arguments, the arguments are passed as the definition says (numbers as doubles, texts as UTF-8) and result
// receives the function's answer (a real or a string).
void DLL_Call(int32_t id, int32_t argc, const TaggedValue* args, TaggedValue* result);
// Unloads the library once; no function defined from it can be called afterwards (until it is defined again).
void DLL_Free(const char* dll);
