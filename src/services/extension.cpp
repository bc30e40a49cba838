#include "services/extension.h"

int32_t Extension_FindFunction(const char*) { return -1; }

bool Extension_Call(int32_t, int32_t, TaggedValue*, TaggedValue*) { return false; }
