// Built-in results that are arrays of one row: reals, or a mix of reals and texts.
#pragma once

#include <span>

#include "core/tagged_value.h"

// The result becomes a new array of one row holding the reals in order (an empty row for none).
void ReturnRealArray(TaggedValue& result, std::span<const double> values);
// One element of ReturnMixedArray: a string (a copy of text) when text is given, else the real.
struct MixedElement {
    double real;
    const char* text;
};
void ReturnMixedArray(TaggedValue& result, std::span<const MixedElement> elements);
