#include "core/script_object_services.h"

#include <bit>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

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

void JS_CallIfFunction(ZARaziduRira* self, ZARaziduRira* other, TaggedValue* result, const TaggedValue* function,
                       int32_t argc, TaggedValue* args) {
    if (!JS_IsCallable(function)) return;
    auto* f = static_cast<CScriptRef*>(function->obj);
    if (f->callHandler != nullptr) {
        f->callHandler(f, self, result, argc, args);
        return;
    }
    f->nativeRoutine(*result, reinterpret_cast<CInstance*>(self), reinterpret_cast<CInstance*>(other), argc, args);
}

void JS_CallGetter(ZARaziduRira*, ZARaziduRira*, TaggedValue* out) {
    Value_Release(out);
    Value_InitUndefined(out);
}

void JS_CallSetter(ZARaziduRira*, ZARaziduRira*, const TaggedValue*) {}

namespace {

double ConversionNaN() { return std::bit_cast<double>(kJSConversionNaNBits); }

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Digits of a radix prefix literal (0x, 0o, 0b): at least one, nothing else.
double ParseRadix(std::string_view digits, int radix) {
    if (digits.empty()) return ConversionNaN();
    double value = 0.0;
    for (char c : digits) {
        int d = DigitValue(c);
        if (d >= radix) return ConversionNaN();
        value = value * radix + d;
    }
    return value;
}

// An optional sign, then "Infinity" or digits with an optional fraction and exponent, and nothing after them.
double ParseDecimal(std::string_view text) {
    double sign = 1.0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        if (text[0] == '-') sign = -1.0;
        text.remove_prefix(1);
    }
    if (text == "Infinity") return sign * std::numeric_limits<double>::infinity();
    size_t i = 0;
    size_t mantissaDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return ConversionNaN();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == exponentStart) return ConversionNaN();
    }
    if (i != text.size()) return ConversionNaN();
    // from_chars takes no leading '+' and no lone leading '.', both handled here.
    std::string literal(text);
    if (literal[0] == '.') literal.insert(0, 1, '0');
    double value = 0.0;
    std::from_chars(literal.data(), literal.data() + literal.size(), value);
    return sign * value;
}

double StringToNumber(const char* text) {
    if (text == nullptr) return 0.0;
    std::string_view s(text);
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (s.empty()) return 0.0;
    if (s.size() > 2 && s[0] == '0') {
        switch (s[1]) {
            case 'x': case 'X': return ParseRadix(s.substr(2), 16);
            case 'o': case 'O': return ParseRadix(s.substr(2), 8);
            case 'b': case 'B': return ParseRadix(s.substr(2), 2);
            default: break;
        }
    }
    return ParseDecimal(s);
}

}  // namespace

// Objects have no "valueOf" or "toString" of their own yet, so their text form is not numeric.
TaggedValue JS_ToNumber(const TaggedValue* v) {
    TaggedValue out;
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
