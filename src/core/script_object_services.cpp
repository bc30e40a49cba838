#include "core/script_object_services.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/shared_string.h"

// No script object runtime yet: an object's properties are its named members, looked up along the prototype
// chain, and a function object is callable when it has a call handler or a native routine.

bool JS_IsFunctionObject(const ZARaziduRira* object) {
    return object != nullptr && object->objectKind == OBJECT_KIND_FUNCTION;
}

void JS_GetProperty(ZARaziduRira* object, TaggedValue* out, const char* name) {
    for (ZARaziduRira* o = object; o != nullptr; o = o->prototype) {
        if (ZARaziduRira_HasMember(o, name)) {
            Value_Copy(out, ZARaziduRira_FindMemberByName(o, name));
            return;
        }
    }
    Value_InitUnset(out);
}

bool JS_IsCallable(const TaggedValue* v) {
    if ((v->kind & VALUE_KIND_MASK) != VALUE_OBJECT || !JS_IsFunctionObject(v->obj)) return false;
    const auto* function = static_cast<const CScriptRef*>(v->obj);
    return function->callHandler != nullptr || function->nativeRoutine != nullptr;
}

namespace {

// The built-in table's entry of a routine: the first index that holds it (-1: none), and the most arguments any
// entry holding it declares (-1: any number).
struct BuiltinEntryOf {
    int32_t index = -1;
    int32_t declared = -1;

    explicit BuiltinEntryOf(BuiltinRoutine routine) {
        for (int32_t i = 0; i < Function_Count(); ++i) {
            const char* name = nullptr;
            BuiltinRoutine entry = nullptr;
            int32_t argumentCount = 0;
            if (!Function_Get(i, name, entry, argumentCount) || entry != routine) continue;
            if (index < 0) index = i;
            declared = std::max(declared, argumentCount);
        }
    }
};

// A built-in bound as a method value runs as the dispatcher runs any call of it, as the running built-in (whose name
// its errors give). A routine reads the arguments its entry declares without looking at the count, and toString and
// dispose give none: the missing ones are undefined. Its self is the object the call names; a built-in that acts on
// its caller as an instance treats any object but an instance as none, as it does the global object.
void CallBuiltinMethod(BuiltinRoutine routine, CInstance* self, CInstance* other, TaggedValue* result, int32_t argc,
                       TaggedValue* args) {
    const BuiltinEntryOf entry(routine);
    if (entry.index < 0) {
        routine(*result, self, other, argc, args);
        return;
    }
    if (argc >= entry.declared) {
        Builtin_CallWithValues(self, other, *result, argc, entry.index, args);
        return;
    }
    std::vector<TaggedValue> padded(static_cast<size_t>(entry.declared));
    for (int32_t i = 0; i < entry.declared; ++i) {
        if (i < argc) {
            Value_CopyBitsOneStore(&padded[static_cast<size_t>(i)], &args[i]);
        } else {
            Value_InitUndefined(&padded[static_cast<size_t>(i)]);
        }
    }
    Builtin_CallWithValues(self, other, *result, entry.declared, entry.index, padded.data());
}

}  // namespace

void JS_CallIfFunction(ZARaziduRira* self, ZARaziduRira* other, TaggedValue* result, const TaggedValue* function,
                       int32_t argc, TaggedValue* args) {
    if (!JS_IsCallable(function)) return;
    auto* f = static_cast<CScriptRef*>(function->obj);
    if (f->callHandler != nullptr) {
        f->callHandler(f, self, result, argc, args);
        return;
    }
    CallBuiltinMethod(f->nativeRoutine, reinterpret_cast<CInstance*>(self), reinterpret_cast<CInstance*>(other), result,
                      argc, args);
}

ZARaziduRira* Accessor_MakeFromBuiltin(BuiltinVariableGetter getter, BuiltinVariableSetter setter) {
    auto* accessor = new ZARaziduRira(2, VALUE_PTR);
    accessor->objectKind = OBJECT_KIND_ACCESSOR;
    // Never swept (it is not registered) and only looked at by full collections.
    accessor->generation = 3;
    accessor->slots = static_cast<TaggedValue*>(MemAlloc(2 * sizeof(TaggedValue), true));
    accessor->slots[0].kind = VALUE_PTR;
    accessor->slots[0].ptr = reinterpret_cast<void*>(getter);
    accessor->slots[1].kind = VALUE_PTR;
    accessor->slots[1].ptr = reinterpret_cast<void*>(setter);
    return accessor;
}

void JS_CallGetter(ZARaziduRira* accessor, ZARaziduRira* self, TaggedValue* out) {
    Value_Release(out);
    Value_InitUndefined(out);
    if (self == nullptr || self->objectKind != OBJECT_KIND_INSTANCE || accessor->slots == nullptr) return;
    if (auto getter = reinterpret_cast<BuiltinVariableGetter>(accessor->slots[0].ptr)) {
        getter(static_cast<CInstance*>(self), kNoArrayIndex, out);
    }
}

void JS_CallSetter(ZARaziduRira* accessor, ZARaziduRira* self, const TaggedValue* value) {
    if (self == nullptr || self->objectKind != OBJECT_KIND_INSTANCE || accessor->slots == nullptr) return;
    if (auto setter = reinterpret_cast<BuiltinVariableSetter>(accessor->slots[1].ptr)) {
        setter(static_cast<CInstance*>(self), kNoArrayIndex, value);
    }
}

namespace {

double ConversionNaN() { return std::bit_cast<double>(kJSConversionNaNBits); }

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One or more hexadecimal digits and nothing else.
double ParseHex(std::string_view digits) {
    if (digits.empty()) return ConversionNaN();
    double value = 0.0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0) return ConversionNaN();
        value = value * 16 + d;
    }
    return value;
}

// The power of ten of the first significant digit of a well-formed decimal literal, for one too large or too small
// for a double (so past either end of the exponents a double holds; the exponent saturates).
int64_t DecimalPower(std::string_view text) {
    int64_t power = -1;
    bool significant = false, fraction = false;
    size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        significant = significant || text[i] != '0';
        if (!fraction && significant) ++power;
        if (fraction && !significant) --power;
    }
    if (!significant) return 0;
    int64_t exponent = 0;
    int64_t sign = 1;
    for (++i; i < text.size(); ++i) {
        if (text[i] == '-') sign = -1;
        if (IsDigit(text[i])) exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), int64_t{1} << 40);
    }
    return power + sign * exponent;
}

// Digits with an optional fraction (at least one digit in all), then an optional exponent, and nothing else.
double ParseDecimal(std::string_view text) {
    size_t i = 0;
    size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return ConversionNaN();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == exponentStart) return ConversionNaN();
    }
    if (i != text.size()) return ConversionNaN();
    // from_chars takes no lone leading '.'.
    std::string literal(text);
    if (literal[0] == '.') literal.insert(0, 1, '0');
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        return DecimalPower(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

// The grammar of a numeric text (anything else is the failure not-a-number):
//   text    = blanks [sign] (hex | decimal) blanks
//   sign    = "+" | "-"
//   hex     = ("0x" | "0X") hexdigit {hexdigit}
//   decimal = (digits ["." {digit}] | "." digits) [("e" | "E") [sign] digits]
//   blanks  = {" " | TAB | LF | VT | FF | CR}
double StringToNumber(const char* text) {
    if (text == nullptr) return ConversionNaN();
    std::string_view s(text);
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    double sign = 1.0;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        if (s[0] == '-') sign = -1.0;
        s.remove_prefix(1);
    }
    const bool hex = s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    const double magnitude = hex ? ParseHex(s.substr(2)) : ParseDecimal(s);
    // The sign never reaches the failure value: its bits are fixed.
    return std::isnan(magnitude) ? magnitude : sign * magnitude;
}

}  // namespace

// Objects have no "valueOf" or "toString" of their own yet, so their text form is not numeric. An instance is its
// id, so that built-ins that take an instance or object id read an instance value as the instance; a destroyed
// one reads as its id does once the instance is gone.
TaggedValue JS_ToNumber(const TaggedValue* v) {
    TaggedValue out;
    if (const CInstance* instance = Value_Instance(v)) {
        Value_InitReal(&out, instance->id);
        return out;
    }
    switch (v->kind & VALUE_KIND_MASK) {
        case VALUE_STRING:
            Value_InitReal(&out, StringToNumber(Value_GetStringText(v)));
            break;
        case VALUE_REAL:
        case VALUE_BOOL:
            Value_InitReal(&out, v->real);
            break;
        case VALUE_INT32:
            Value_InitReal(&out, v->i32);
            break;
        case VALUE_INT64:
            Value_InitReal(&out, static_cast<double>(v->i64));
            break;
        default:
            Value_InitReal(&out, ConversionNaN());
            break;
    }
    return out;
}
