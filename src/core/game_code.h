// What compiled game code is written against: a value with the runtime's operators, built-ins called through
// slots that are resolved once at load, script calls, variables by slot, and the trace frame that carries the
// line being run. Everything forwards to the value model and the script interface; a line of game logic reads
// like the line of script it was compiled from:
//
//     void kzl_Object_ObjPlayer_Step_0(CInstance* self, CInstance* other) {
//         kzl::Scope s(self, other, "kzl_Object_ObjPlayer_Step_0");
//         s.Line(2); s.Self(kSpeed) = kzl::Value(s.Self(kSpeed)) + 0.5;
//         s.Line(3); if (s.Self(kSpeed) > 4) show_debug_message(s, "fast");
//     }
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/builtin_function.h"
#include "core/code_link.h"
#include "core/gc_barrier.h"
#include "core/instance.h"
#include "core/object_base.h"
#include "core/runtime_error.h"
#include "core/script_trace.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "core/value_conversion.h"
#include "core/variable_access.h"

namespace kzl {

// A script value that owns what it holds.
class Value {
public:
    Value() { Value_InitUndefined(&m_v); }
    Value(double x) { Value_InitReal(&m_v, x); }
    Value(int x) { Value_InitReal(&m_v, x); }
    Value(bool b) { Value_InitBool(&m_v, b); }
    Value(const char* text) {
        Value_InitUndefined(&m_v);
        Value_MakeString(&m_v, text);
    }
    // A copy of a value held elsewhere (a variable, an argument).
    explicit Value(const TaggedValue* v) { Value_Copy(&m_v, v); }
    // A 64-bit integer value (kind int64), as the conversion to a whole number makes it.
    static Value Int64(int64_t n) {
        Value r(Uninitialised{});
        Value_InitInt64(&r.m_v, n);
        return r;
    }
    Value(const Value& o) { Value_Copy(&m_v, &o.m_v); }
    Value(Value&& o) noexcept { Take(o.m_v); }
    Value& operator=(const Value& o) {
        Value_Assign(&m_v, &o.m_v);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            Value_Release(&m_v);
            Take(o.m_v);
        }
        return *this;
    }
    ~Value() { Value_Release(&m_v); }

    TaggedValue* Raw() { return &m_v; }
    const TaggedValue* Raw() const { return &m_v; }
    double Real() const { return Value_GetReal(&m_v); }
    int64_t Int64() const { return Value_GetInt64(&m_v); }
    // The text of a string value; null for any other kind.
    const char* Text() const { return Value_GetStringText(&m_v); }
    explicit operator bool() const { return Value_GetBool(&m_v); }

    Value& operator+=(const Value& o) {
        Value_AddAssign(&m_v, &o.m_v);
        return *this;
    }
    Value& operator-=(const Value& o) {
        Value_SubAssign(&m_v, &o.m_v);
        return *this;
    }
    Value& operator*=(const Value& o) {
        Value_MulAssign(&m_v, &o.m_v);
        return *this;
    }
    Value& operator/=(const Value& o) {
        Value_DivAssign(&m_v, &o.m_v);
        return *this;
    }
    Value& operator%=(const Value& o) {
        Value_ModAssign(&m_v, &o.m_v);
        return *this;
    }

    // result = a op b, for the two-operand routines of the value model.
    using BinaryRoutine = TaggedValue* (*)(TaggedValue*, const TaggedValue*, const TaggedValue*);
    static Value Binary(BinaryRoutine op, const Value& a, const Value& b) {
        Value r(Uninitialised{});
        op(&r.m_v, &a.m_v, &b.m_v);
        return r;
    }

private:
    struct Uninitialised {};
    explicit Value(Uninitialised) {}  // storage the next routine fills

    // Moves from's contents here field by field and leaves from undefined. The routines that fill a value write
    // its fields one by one; reading them back as one 16-byte block would wait for those stores to retire.
    void Take(TaggedValue& from) {
        Value_CopyBits(&m_v, &from);
        Value_InitUndefined(&from);
    }

    TaggedValue m_v;
};

inline Value operator+(const Value& a, const Value& b) { return Value::Binary(Value_Add, a, b); }
inline Value operator-(const Value& a, const Value& b) { return Value::Binary(Value_Sub, a, b); }
inline Value operator*(const Value& a, const Value& b) { return Value::Binary(Value_Mul, a, b); }
inline Value operator/(const Value& a, const Value& b) { return Value::Binary(Value_Div, a, b); }
inline Value operator%(const Value& a, const Value& b) { return Value::Binary(Value_Mod, a, b); }

// Comparisons with the run-wide epsilon; a value that is neither below nor equal compares as above.
inline int32_t Compare(const Value& a, const Value& b) { return Value_Compare(a.Raw(), b.Raw(), Value_Epsilon, true); }
inline bool operator==(const Value& a, const Value& b) { return Compare(a, b) == 0; }
inline bool operator!=(const Value& a, const Value& b) { return Compare(a, b) != 0; }
inline bool operator<(const Value& a, const Value& b) { return Compare(a, b) < 0; }
inline bool operator<=(const Value& a, const Value& b) { return Compare(a, b) <= 0; }
inline bool operator>(const Value& a, const Value& b) { return Compare(a, b) > 0; }
inline bool operator>=(const Value& a, const Value& b) { return Compare(a, b) >= 0; }

// A variable slot of an object: assigning stores into it (with the object as the collector's write target),
// reading copies it out.
class Slot {
public:
    Slot(ZARaziduRira* owner, int32_t slot) : m_owner(owner), m_value(ZARaziduRira_GetSlot(owner, slot)) {}
    Slot(const Slot&) = default;
    Slot& operator=(const Value& v) {
        GC_PushWriteTarget(m_owner);
        Value_Assign(m_value, v.Raw());
        GC_PopWriteTarget();
        return *this;
    }
    // One variable stored into another (`a = b`) copies the value, not the reference to the variable.
    Slot& operator=(const Slot& other) { return *this = Value(other); }
    operator Value() const { return Value(m_value); }
    // `name[index] = v` in place: a variable that holds no array gets a new one, an array is written into (copied
    // first only while another variable shares it) and grows to hold the cell.
    void SetElement(int32_t index, const Value& v) {
        GC_PushWriteTarget(m_owner);
        Variable_WriteElement(m_value, v.Raw(), index);
        GC_PopWriteTarget();
    }

private:
    ZARaziduRira* m_owner;
    TaggedValue* m_value;
};

// The frame of one running compiled function: self and other, and its entry in the stack-trace list (pushed here,
// popped when the function returns, after its locals are released).
class Scope {
public:
    Scope(CInstance* self_, CInstance* other_, const char* name) : self(self_), other(other_) {
        m_frame.previous = ScriptTraceHead;
        m_frame.name = name;
        m_frame.line = 0;
        ScriptTraceHead = &m_frame;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { ScriptTraceHead = m_frame.previous; }

    // Before each statement: the source line it was compiled from.
    void Line(int32_t line) { m_frame.line = line; }
    // Member slot of self; global variable slot.
    Slot Self(int32_t slot) { return Slot(self, slot); }
    Slot Global(int32_t slot) { return Slot(GlobalObject, slot); }
    // A variable reached through the link's variable table (a built-in variable such as current_time or alarm),
    // read through self; one cell of it with an array index. A variable that cannot be read reads as undefined.
    Value Var(const VariableRecord& v, int32_t arrayIndex = ARRAY_INDEX_NONE) {
        Value out;
        if (!Variable_GetValue(self, v.id, arrayIndex, out.Raw())) out = Value();
        return out;
    }
    void SetVar(const VariableRecord& v, const Value& value, int32_t arrayIndex = ARRAY_INDEX_NONE) {
        Variable_SetValue(self, v.id, arrayIndex, value.Raw());
    }

    CInstance* const self;
    CInstance* const other;

private:
    ScriptTraceFrame m_frame;
};

// A variable reached through the link's variable table, read from the first instance that target (an object or
// an instance id) names: the form of `target.name`. A target that names no instance raises the runtime's error and
// reads as undefined.
inline Value TargetVar(int32_t target, const VariableRecord& v) {
    Value out;
    if (!Variable_GetTargetValue(target, v.id, ARRAY_INDEX_NONE, out.Raw())) {
        Variable_TargetError(target, v.id, ARRAY_INDEX_NONE, out.Raw());
        out = Value();
    }
    return out;
}

// `target.name` with the target in a value: an instance value reads from its instance.
inline Value TargetVar(const Value& target, const VariableRecord& v) {
    return TargetVar(Value_GetTarget(target.Raw()), v);
}

// An argument of a call: a value held elsewhere is passed by address, anything else through a temporary.
class Arg {
public:
    Arg(const Value& v) : m_pointer(v.Raw()) {}
    template <typename T>
    Arg(const T& x) : m_temporary(x), m_pointer(m_temporary.Raw()) {}
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;
    TaggedValue* Pointer() const { return const_cast<TaggedValue*>(m_pointer); }

private:
    Value m_temporary;
    const TaggedValue* m_pointer;
};

// Arguments a call can hand over as raw values, with nothing to build or release: numbers, booleans and values
// held by the caller (copied bit for bit, no reference taken; the caller's value outlives the call).
template <typename T>
concept RawArgument = std::is_arithmetic_v<T> || std::is_same_v<T, Value>;

inline void PutRaw(TaggedValue& slot, bool b) { Value_InitBool(&slot, b); }
inline void PutRaw(TaggedValue& slot, double x) { Value_InitReal(&slot, x); }
template <typename T>
    requires std::is_arithmetic_v<T>
inline void PutRaw(TaggedValue& slot, T x) {
    Value_InitReal(&slot, static_cast<double>(x));
}
inline void PutRaw(TaggedValue& slot, const Value& v) { Value_CopyBitsOneStore(&slot, v.Raw()); }

// A raw argument as a value in place: a held value itself, a number through the given slot.
inline const TaggedValue& RawOf(const Value& v, TaggedValue&) { return *v.Raw(); }
template <typename T>
    requires std::is_arithmetic_v<T>
inline const TaggedValue& RawOf(T x, TaggedValue& slot) {
    PutRaw(slot, x);
    return slot;
}

// Whether a raw argument is a real, and its number: what a built-in's plain form takes. A boolean is no real.
template <typename T>
    requires std::is_arithmetic_v<T>
constexpr bool IsRealArgument(T) {
    return !std::is_same_v<T, bool>;
}
inline bool IsRealArgument(const Value& v) { return v.Raw()->kind == VALUE_REAL; }
template <typename T>
    requires std::is_arithmetic_v<T>
constexpr double RealArgument(T x) {
    return static_cast<double>(x);
}
inline double RealArgument(const Value& v) { return v.Raw()->real; }

// The slots of every built-in that game code calls, as the compiled-code link hands them over: a list ended by a
// null pointer.
BuiltinSlot** BuiltinSlots();

// A built-in called through its slot. Declare one per built-in the game code uses (at namespace scope, so the
// slot is listed before start-up resolves the slots).
class Builtin {
public:
    explicit Builtin(const char* name);
    Builtin(const Builtin&) = delete;
    Builtin& operator=(const Builtin&) = delete;

    // Every way of the call writes into the one result it returns, which the caller's value then is.
    template <typename... A>
    Value operator()(Scope& s, const A&... args) const {
        Value result;
        if constexpr (sizeof...(A) == 1 && (RawArgument<A> && ...)) {
            // A plain form, when the built-in has one and every argument is a real: no dispatcher, no values.
            if (m_slot.realOne != nullptr && (IsRealArgument(args) && ...)) {
                Value_InitReal(result.Raw(), m_slot.realOne(RealArgument(args)...));
                return result;
            }
        } else if constexpr (sizeof...(A) == 2 && (RawArgument<A> && ...)) {
            if (m_slot.realTwo != nullptr && (IsRealArgument(args) && ...)) {
                Value_InitReal(result.Raw(), m_slot.realTwo(RealArgument(args)...));
                return result;
            }
            // The value form, when the built-in has one (none while the profiler measures): it hands the call to the
            // dispatcher when it must.
            if (m_slot.valueTwo != nullptr) {
                const auto call = [&](const auto& a, const auto& b) {
                    TaggedValue first, second;
                    return m_slot.valueTwo(*result.Raw(), RawOf(a, first), RawOf(b, second));
                };
                if (call(args...)) return result;
            }
        } else if constexpr (sizeof...(A) == 3 && (RawArgument<A> && ...)) {
            if (m_slot.realThree != nullptr && (IsRealArgument(args) && ...)) {
                Value_InitReal(result.Raw(), m_slot.realThree(RealArgument(args)...));
                return result;
            }
        }
        // The direct call: the routine writes into the fresh result and reads its arguments from an array here.
        if constexpr (sizeof...(A) == 0) {
            CallDirect(s, result, 0, nullptr);
        } else if constexpr ((RawArgument<A> && ...)) {
            // Literals and held values go straight into the array.
            TaggedValue values[sizeof...(A)];
            size_t i = 0;
            (PutRaw(values[i++], args), ...);
            CallDirect(s, result, static_cast<int>(sizeof...(A)), values);
        } else {
            // Anything else is made a value first; the array holds raw copies of those values, which outlive the
            // call.
            const Arg argv[] = {Arg(args)...};
            TaggedValue values[sizeof...(A)];
            for (size_t i = 0; i < sizeof...(A); ++i) Value_CopyBitsOneStore(&values[i], argv[i].Pointer());
            CallDirect(s, result, static_cast<int>(sizeof...(A)), values);
        }
        return result;
    }

    const BuiltinSlot& Slot() const { return m_slot; }

private:
    // The slot's routine run from here on the values in place; the dispatcher where the slot has none.
    void CallDirect(Scope& s, Value& result, int argc, TaggedValue* values) const {
        Builtin_CallDirect(s.self, s.other, *result.Raw(), argc, m_slot.index, m_slot.routine, values);
    }

    BuiltinSlot m_slot;
};

// A direct call of a compiled script with the caller's self and other; its result starts as the real 0.
template <typename... A>
Value CallScript(Scope& s, CompiledScript script, const A&... args) {
    Value result(0.0);
    if constexpr (sizeof...(A) == 0) {
        script(s.self, s.other, *result.Raw(), 0, nullptr);
    } else {
        const Arg argv[] = {Arg(args)...};
        TaggedValue* pointers[sizeof...(A)];
        for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = argv[i].Pointer();
        script(s.self, s.other, *result.Raw(), static_cast<int>(sizeof...(A)), pointers);
    }
    return result;
}

// a div b, the language's whole division: both operands are truncated toward zero to 64-bit integers, and so is
// the quotient. A divisor of 0 raises the runtime's "Divide by zero" and gives 0; the one quotient 64 bits cannot
// hold (the smallest number divided by -1) wraps to the smallest number.
inline Value Div(const Value& a, const Value& b) {
    const int64_t divisor = b.Int64();
    if (divisor == 0) {
        Error_Raise("Divide by zero");
        return Value::Int64(0);
    }
    const int64_t dividend = a.Int64();
    if (divisor == -1) return Value::Int64(static_cast<int64_t>(0 - static_cast<uint64_t>(dividend)));
    return Value::Int64(dividend / divisor);
}

// Cell index of an array value, raising the runtime's index errors (undefined when the cell does not exist).
inline Value Element(const Value& array, int32_t index) {
    const TaggedValue* cell = Value_ArrayElement2D(const_cast<TaggedValue*>(array.Raw()), index);
    return cell != nullptr ? Value(cell) : Value();
}
// Stores v into cell index of array, making the array, copying a shared one and growing it as needed.
inline void SetElement(Value& array, int32_t index, const Value& v) {
    Variable_WriteElement(array.Raw(), v.Raw(), index);
}

// Argument n of a compiled script. A script reads past the count only through a caller's mistake: that raises
// the runtime error and reads undefined.
inline Value Argument(int argc, TaggedValue** args, int n) {
    if (n < argc) return Value(args[n]);
    Error_Raise("referencing argument index out of range %d", n);
    return Value();
}

// A script's return: result (the caller's) takes the value.
inline TaggedValue& Return(TaggedValue& result, const Value& v) {
    Value_Assign(&result, v.Raw());
    return result;
}

}  // namespace kzl
