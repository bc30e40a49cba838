// The deer (ObjDeer): two adult deer, the fawn and, on farm levels, the llama. The deer draws its own look from a
// fixed table rather than its look list, and sets its vitals only once the look is known. A fawn follows the deer
// and wears the colour of an adult already on the board. Its tint is chosen in its Create only: with no User Event
// 0 of its own, a deer that comes back after being eaten shows none.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjDeer_Create_0(CInstance* self, CInstance* other);
