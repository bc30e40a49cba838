// What the action built-ins share: the relative rule, calling another built-in as game code would, and the text
// form of a text argument.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/tagged_value.h"

class CInstance;

// A value handed to another built-in: a real or a copy of a text.
class ActionArg {
public:
    // Implicit, so that call sites list plain numbers and texts.
    ActionArg(double real) { Value_InitReal(&m_value, real); }
    ActionArg(const char* text);
    ActionArg(const ActionArg&) = delete;
    ActionArg& operator=(const ActionArg&) = delete;
    ~ActionArg() { Value_Release(&m_value); }

    TaggedValue* Value() const { return const_cast<TaggedValue*>(&m_value); }

private:
    TaggedValue m_value{};
};

// Calls the built-in of that name for self (as self and other) with the arguments, as compiled code does; answers
// its result as a real (0 for any other kind). A name missing from the table is reported.
double Action_Call(const char* name, CInstance* self, std::initializer_list<ActionArg> args);

// An action that is another built-in of no arguments, called for self.
template <const char* kName>
void Action_Forward(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue*) {
    Action_Call(kName, self, {});
}

// The relative rule: a value added to the current one, a point moved by self's position, while the relative flag
// is set.
float Action_Relative(float value, float current);
float Action_RelativeX(CInstance* self, float x);
float Action_RelativeY(CInstance* self, float y);

// The argument as text; unless the data file is new-format each "#" becomes a line break and each "\#" a "#".
std::string Action_Text(TaggedValue* args, int n);
