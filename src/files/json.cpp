#include "files/json.h"

#include <json-c/json.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/builtin_function.h"
#include "core/gc_collector.h"
#include "core/memory_manager.h"
#include "core/nested_sizes.h"
#include "core/resource_hold.h"
#include "core/object_base.h"
#include "core/runtime_error.h"
#include "core/script_object_services.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "core/value_array.h"
#include "core/variable_names.h"
#include "ds/ds_common.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "files/file_builtins.h"

namespace {

// The containers on the path of the conversion that is running: one met again is a cycle.
std::set<const void*> g_converting;

class ConvertingGuard {
public:
    explicit ConvertingGuard(const void* container) : m_container(container) {
        m_entered = g_converting.insert(container).second;
    }
    ConvertingGuard(const ConvertingGuard&) = delete;
    ConvertingGuard& operator=(const ConvertingGuard&) = delete;
    ~ConvertingGuard() {
        if (m_entered) g_converting.erase(m_container);
    }
    bool Entered() const { return m_entered; }

private:
    const void* m_container;
    bool m_entered;
};

// The handle that a marked value holds.
int32_t MarkedHandle(const TaggedValue* v) {
    TaggedValue plain = *v;
    plain.kind &= VALUE_KIND_MASK;
    return Value_GetInt32(&plain);
}

// The text form of a value, marks ignored.
std::string TextOf(const TaggedValue* v) {
    TaggedValue plain = *v;
    plain.kind &= VALUE_KIND_MASK;
    if (const char* text = Value_GetStringText(&plain)) return text;
    char* text = String_Format(&plain);
    std::string result = text != nullptr ? text : "";
    MemoryManager::Free(text);
    return result;
}

// The texts of map keys that game code makes: a struct's is its toString, an array's holds its elements' texts. Code
// run in the middle of a walk could change or destroy the containers the walk is in, so a walk never runs it: it
// takes a text made before (Text), or notes the key and takes an empty text; the notes are then made (MakeNoted),
// with no walk running, and the walk is made again. A key keeps its text from its first making.
class KeyTexts {
public:
    KeyTexts() { Live().push_back(this); }
    KeyTexts(const KeyTexts&) = delete;
    KeyTexts& operator=(const KeyTexts&) = delete;
    ~KeyTexts() {
        std::erase(Live(), this);
        for (TaggedValue& key : m_keys) Value_Release(&key);
    }

    std::string Text(const TaggedValue* key) {
        TaggedValue plain = *key;
        plain.kind &= VALUE_KIND_MASK;
        if (plain.kind != VALUE_OBJECT && plain.kind != VALUE_ARRAY) return TextOf(&plain);
        const void* identity = plain.kind == VALUE_OBJECT ? static_cast<const void*>(plain.obj) : plain.arr;
        const auto [place, added] = m_texts.try_emplace(identity);
        if (added) {
            Value_Copy(&m_keys.emplace_back(), &plain);
            m_noted.push_back(identity);
        }
        return place->second;
    }

    bool Noted() const { return !m_noted.empty(); }

    // Runs the game code of the noted keys, whose copies keep them alive meanwhile.
    void MakeNoted() {
        const std::vector<const void*> noted = std::move(m_noted);
        m_noted.clear();
        const size_t first = m_keys.size() - noted.size();
        for (size_t i = 0; i < noted.size(); ++i) m_texts[noted[i]] = TextOf(&m_keys[first + i]);
    }

    // The keys every walk in progress keeps: the collector keeps their objects.
    static void VisitKeys(GCValueVisitor visit, void* context) {
        for (const KeyTexts* texts : Live()) {
            for (const TaggedValue& key : texts->m_keys) visit(&key, context);
        }
    }

private:
    static std::vector<KeyTexts*>& Live() {
        static std::vector<KeyTexts*> live;
        return live;
    }

    std::unordered_map<const void*, std::string> m_texts;
    std::vector<TaggedValue> m_keys;   // a copy of every key with a text of game code, in the order noted
    std::vector<const void*> m_noted;  // the keys still without their text, the last of m_keys
};

[[maybe_unused]] const bool g_keyRootsRegistered = (GC_AddRootWalker(KeyTexts::VisitKeys), true);

// A marked value (nested map or list) as a TaggedValue.
TaggedValue Marked(int32_t handle, uint32_t mark) {
    TaggedValue v;
    Value_InitReal(&v, handle);
    v.kind |= mark;
    return v;
}

// The runner value of a JSON value inside a map or list: nested objects and arrays become marked structures.
TaggedValue NestedValue(json_object* value) {
    switch (json_object_get_type(value)) {
        case json_type_object: return Marked(Json_ToDsMap(value), DS_MARK_MAP);
        case json_type_array: return Marked(Json_ToDsList(value), DS_MARK_LIST);
        default: {
            TaggedValue v;
            Json_ToValue(value, &v);
            return v;
        }
    }
}

// A new map whose "default" is the text, as the decoder wraps a text that is not one JSON object.
int32_t TextInDefault(const std::string& text) {
    NamedMutexLock lock(DsMutex());
    auto* map = new CDS_Map();
    map->AddCKeyValue("default", 0.0, text.c_str());
    return dsMaps.Add(map);
}

// Parses text that must be one JSON object; null otherwise.
json_object* ParseObject(const std::string& text) {
    json_object* parsed = json_tokener_parse(text.c_str());
    if (parsed != nullptr && !json_object_is_type(parsed, json_type_object)) {
        json_object_put(parsed);
        return nullptr;
    }
    return parsed;
}

int32_t JsonDecode(TaggedValue* args) {
    const char* argument = Value_GetStringText(&args[0]);
    if (argument == nullptr) {
        char number[512];
        std::snprintf(number, sizeof number, "%.2f", QBGR(args, 0));
        return TextInDefault(number);
    }
    // Text read from a file or a request can be empty: it holds no JSON, which is no reason to end the game.
    if (*argument == '\0') return -1;
    std::string input = argument;
    if (input.size() >= 3 && input.compare(0, 3, "\xEF\xBB\xBF") == 0) input.erase(0, 3);
    const size_t first = input.find_first_not_of(" \t\n\v\f\r");
    const size_t last = input.find_last_not_of(" \t\n\v\f\r");
    const bool object = first != std::string::npos && input[first] == '{' && input[last] == '}';
    const bool array = first != std::string::npos && input[first] == '[' && input[last] == ']';
    // Any other text is kept whole as the text of "default": quotation marks in it stay text.
    if (!object && !array) return TextInDefault(input);
    if (array) input = "{ \"default\" : " + input + " }";
    json_object* parsed = ParseObject(input);
    // Text that only looks like JSON gets one more chance as the text of "default"; broken JSON answers -1.
    if (parsed == nullptr) parsed = ParseObject("{ \"default\" : \"" + input + "\" }");
    if (parsed == nullptr) return -1;
    const int32_t map = Json_ToDsMap(parsed);
    json_object_put(parsed);
    return map;
}

void json_encode(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_MakeString(&result, DsMap_ToJsonText(QBGI32(args, 0)).c_str());
}

void json_decode(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, JsonDecode(args));
}

constexpr std::array kJsonBuiltins{
    FileBuiltin{"json_encode", json_encode, 1},
    FileBuiltin{"json_decode", json_decode, 1},
};

}  // namespace

json_object* Value_ToJsonObject(const TaggedValue* v) {
    NamedMutexLock lock(DsMutex());
    if ((v->kind & DS_MARK_MAP) != 0) {
        const CDS_Map* map = dsMaps.Find(MarkedHandle(v));
        return map != nullptr ? DsMap_ToJsonObject(map) : nullptr;
    }
    if ((v->kind & DS_MARK_LIST) != 0) {
        const CDS_List* list = dsLists.Find(MarkedHandle(v));
        return list != nullptr ? DsList_ToJsonArray(list) : nullptr;
    }
    switch (v->kind & VALUE_KIND_MASK) {
        case VALUE_REAL: return json_object_new_double(v->real);
        case VALUE_STRING: {
            const char* text = Value_GetStringText(v);
            return json_object_new_string(text != nullptr ? text : "");
        }
        case VALUE_ARRAY: return ValueArray_ToJsonArray(v);
        case VALUE_PTR: {
            char text[32];
            std::snprintf(text, sizeof text, "%p", v->ptr);
            return json_object_new_string(text);
        }
        case VALUE_OBJECT: return ScriptObject_ToJson(v);
        case VALUE_INT32: return json_object_new_int(v->i32);
        case VALUE_INT64: return json_object_new_int(static_cast<int32_t>(v->i64));
        case VALUE_BOOL: return json_object_new_boolean(v->real != 0.0);
        default: return nullptr;
    }
}

namespace {

// A script object's set properties in slot order: its direct slots, then its members.
std::vector<std::pair<int32_t, const TaggedValue*>> Properties(ZARaziduRira* object) {
    std::vector<std::pair<int32_t, const TaggedValue*>> properties;
    if (object->slots != nullptr) {
        for (int32_t slot = 0; slot < object->slotCount; ++slot) {
            if (object->slots[slot].kind != VALUE_UNSET) properties.emplace_back(slot, &object->slots[slot]);
        }
    }
    if (object->members != nullptr) {
        int32_t position = 0;
        while (const MemberMapEntry* entry = MemberMap_Next(object->members, &position)) {
            if (entry->value->kind != VALUE_UNSET) properties.emplace_back(entry->key, entry->value);
        }
    }
    std::sort(properties.begin(), properties.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return properties;
}

// A parsed JSON value as a script value (out is fresh storage): objects become plain objects with a member per
// name, arrays one-row arrays, the rest as Json_ToValue.
void JsonToScriptValue(json_object* value, TaggedValue* out) {
    if (json_object_is_type(value, json_type_object)) {
        Value_MakeObject(out);
        json_object_object_foreach(value, name, member) {
            TaggedValue* slot = ZARaziduRira_MemberByName(out->obj, name);
            MemberValue_Release(slot);
            JsonToScriptValue(member, slot);
        }
        return;
    }
    if (json_object_is_type(value, json_type_array)) {
        Value_InitUndefined(out);
        out->kind = VALUE_ARRAY;
        out->arr = ValueArray_Create(out);
        const size_t count = json_object_array_length(value);
        for (size_t i = 0; i < count; ++i) {
            TaggedValue element;
            JsonToScriptValue(json_object_array_get_idx(value, i), &element);
            Array_SetElement(out, &element, static_cast<int32_t>(i));
            Value_Release(&element);
        }
        return;
    }
    Json_ToValue(value, out);
}

}  // namespace

json_object* ScriptObject_ToJson(const TaggedValue* v) {
    ZARaziduRira* object = v->obj;
    if (object == nullptr || JS_IsFunctionObject(object)) return nullptr;
    ConvertingGuard guard(object);
    if (!guard.Entered()) return nullptr;
    const int32_t hint = object == GlobalObject ? kVariableHintGlobal : kVariableHintInstance;
    json_object* result = json_object_new_object();
    for (const auto& [slot, value] : Properties(object)) {
        const char* name = Variable_NameOf(nullptr, hint, kVariableIdBase + slot);
        json_object_object_add(result, name != nullptr ? name : "", Value_ToJsonObject(value));
    }
    return result;
}

bool ScriptObject_JsonParse(const char* text, TaggedValue* out) {
    json_tokener_error error = json_tokener_success;
    json_object* parsed = json_tokener_parse_verbose(text != nullptr ? text : "", &error);
    if (error != json_tokener_success) {
        Value_InitUndefined(out);
        return false;
    }
    JsonToScriptValue(parsed, out);
    json_object_put(parsed);
    return true;
}

std::string ScriptObject_JsonStringify(const TaggedValue* v) {
    json_object* object = Value_ToJsonObject(v);
    std::string text = json_object_to_json_string_ext(object, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
    json_object_put(object);
    return text;
}

json_object* DsMap_ToJsonObject(const CDS_Map* map) {
    ConvertingGuard guard(map);
    if (!guard.Entered()) return nullptr;
    // The entries are copied first: a key's text may run game code (a struct's toString) that changes the map.
    std::vector<TaggedValue> entries;
    for (const CHashNode* node = map->First(); node != nullptr; node = map->Next(node)) {
        DsValue_Copy(&entries.emplace_back(), &node->entry->key);
        DsValue_Copy(&entries.emplace_back(), &node->entry->value);
    }
    json_object* object = json_object_new_object();
    for (size_t i = 0; i < entries.size(); i += 2) {
        json_object_object_add(object, TextOf(&entries[i]).c_str(), Value_ToJsonObject(&entries[i + 1]));
    }
    for (TaggedValue& entry : entries) DsValue_Release(&entry);
    return object;
}

json_object* DsList_ToJsonArray(const CDS_List* list) {
    ConvertingGuard guard(list);
    if (!guard.Entered()) return nullptr;
    // Copied first, as a map's entries are: a nested map's keys may run game code that changes the list.
    std::vector<TaggedValue> items(static_cast<size_t>(list->Size()));
    for (int32_t i = 0; i < list->Size(); ++i) DsValue_Copy(&items[static_cast<size_t>(i)], list->GetItem(i));
    json_object* array = json_object_new_array();
    for (TaggedValue& item : items) {
        json_object_array_add(array, Value_ToJsonObject(&item));
        DsValue_Release(&item);
    }
    return array;
}

json_object* ValueArray_ToJsonArray(const TaggedValue* arrayValue) {
    const ValueArray* source = arrayValue->arr;
    ConvertingGuard guard(source);
    if (!guard.Entered()) return nullptr;
    json_object* array = json_object_new_array();
    if (source == nullptr) return array;
    for (int32_t row = 0; row < source->rowCount; ++row) {
        for (int32_t i = 0; i < source->rows[row].length; ++i)
            json_object_array_add(array, Value_ToJsonObject(&source->rows[row].cells[i]));
    }
    return array;
}

namespace {

// The members of a JSON object made by adding these pairs in order: a name added again keeps its first place and
// takes the later value, as the JSON library's objects do.
class JsonMembers {
public:
    void Add(std::string name, const TaggedValue* value) {
        const auto [place, added] = m_places.try_emplace(name, m_members.size());
        if (added) {
            m_members.emplace_back(std::move(name), value);
        } else {
            m_members[place->second].second = value;
        }
    }
    const std::vector<std::pair<std::string, const TaggedValue*>>& List() const { return m_members; }

private:
    std::vector<std::pair<std::string, const TaggedValue*>> m_members;
    std::unordered_map<std::string, size_t> m_places;
};

// The runner's JSON text of a map, printed straight from its values as Value_ToJsonObject would convert them (a tree
// of the library's objects took some 85 bytes for each byte of text):
// - object: "{", then per member "," before all but the first, a blank, the quoted name, ": " and the value, then
//   " }"; array: "[", then " " before the first element and ", " before each further one, then " ]";
// - double "%lf", int "%d", "true", "false", "null" (also where a container recurs inside itself);
// - text between double quotes, with backspace, tab, LF and CR as \b, \t, \n and \r, a backslash before '"', '/' and
//   '\', and the other bytes below 0x20 as \u00 and two lower-case hex digits.
// Measuring walks the values without printing and measures each container once (NestedSizes), so that a text too
// long for a string is refused before any of it is made; the count stops growing soon after it passes that length.
constexpr int32_t kKeyTextRounds = 4;

class JsonText {
public:
    static int64_t Measure(const CDS_Map* map, KeyTexts* keys) {
        NestedSizes sizes;
        JsonText text(nullptr, &sizes, keys);
        text.Container(map, [&] { text.MapMembers(map); });
        return text.m_length;
    }
    static void Print(const CDS_Map* map, KeyTexts* keys, std::string* out) {
        JsonText text(out, nullptr, keys);
        text.Container(map, [&] { text.MapMembers(map); });
    }

private:
    JsonText(std::string* out, NestedSizes* sizes, KeyTexts* keys) : m_out(out), m_sizes(sizes), m_keys(keys) {}

    bool Fits() const { return m_length <= kStringMaxLength; }

    void Put(const char* text, size_t length) {
        m_length += static_cast<int64_t>(length);
        if (m_out != nullptr) m_out->append(text, length);
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    void Put(char c) { Put(&c, 1); }

    void Escaped(const char* text) {
        Put('"');
        for (const char* p = text; *p != '\0'; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            switch (c) {
                case '\b': Put("\\b"); break;
                case '\t': Put("\\t"); break;
                case '\n': Put("\\n"); break;
                case '\r': Put("\\r"); break;
                case '"': Put("\\\""); break;
                case '/': Put("\\/"); break;
                case '\\': Put("\\\\"); break;
                default:
                    if (c < 0x20) {
                        char escaped[8];
                        Put(escaped, static_cast<size_t>(std::snprintf(escaped, sizeof escaped, "\\u00%02x", c)));
                    } else {
                        Put(static_cast<char>(c));
                    }
            }
        }
        Put('"');
    }

    void Real(double x) {
        char text[400];
        Put(text, static_cast<size_t>(std::snprintf(text, sizeof text, "%lf", x)));
    }
    void Int(int32_t n) {
        char text[16];
        Put(text, static_cast<size_t>(std::snprintf(text, sizeof text, "%d", n)));
    }

    // A container's text, or null where it is met again inside itself; measured once when only measuring.
    template <typename Body>
    void Container(const void* container, Body body) {
        if (!m_path.insert(container).second) {
            if (m_sizes != nullptr) m_sizes->MetOnPath(container);
            Put("null");
            return;
        }
        const std::optional<int64_t> known = m_sizes != nullptr ? m_sizes->Find(container, 0) : std::nullopt;
        if (known) {
            m_length += *known;
        } else {
            const int64_t start = m_length;
            if (m_sizes != nullptr) m_sizes->Enter(container);
            body();
            if (m_sizes != nullptr) m_sizes->Leave(m_length - start, 0);
        }
        m_path.erase(container);
    }

    void Members(const JsonMembers& members) {
        Put('{');
        bool first = true;
        for (const auto& [name, value] : members.List()) {
            if (!Fits()) return;
            Put(first ? " " : ", ");
            first = false;
            Escaped(name.c_str());
            Put(": ");
            Value(value);
        }
        Put(" }");
    }

    void MapMembers(const CDS_Map* map) {
        JsonMembers members;
        for (const CHashNode* node = map->First(); node != nullptr; node = map->Next(node)) {
            members.Add(m_keys->Text(&node->entry->key), &node->entry->value);
        }
        Members(members);
    }

    void ObjectMembers(ZARaziduRira* object) {
        const int32_t hint = object == GlobalObject ? kVariableHintGlobal : kVariableHintInstance;
        JsonMembers members;
        for (const auto& [slot, value] : Properties(object)) {
            const char* name = Variable_NameOf(nullptr, hint, kVariableIdBase + slot);
            members.Add(name != nullptr ? name : "", value);
        }
        Members(members);
    }

    // The elements that forEach hands one by one to the function it is given.
    template <typename ForEach>
    void Elements(ForEach forEach) {
        Put('[');
        bool first = true;
        forEach([&](const TaggedValue* element) {
            if (!Fits()) return;
            Put(first ? " " : ", ");
            first = false;
            Value(element);
        });
        Put(" ]");
    }

    void Value(const TaggedValue* v) {
        if (!Fits()) return;
        if ((v->kind & DS_MARK_MAP) != 0) {
            if (const CDS_Map* map = dsMaps.Find(MarkedHandle(v))) {
                Container(map, [&] { MapMembers(map); });
            } else {
                Put("null");
            }
            return;
        }
        if ((v->kind & DS_MARK_LIST) != 0) {
            if (const CDS_List* list = dsLists.Find(MarkedHandle(v))) {
                Container(list, [&] {
                    Elements([&](auto&& take) {
                        for (int32_t i = 0; i < list->Size(); ++i) take(list->GetItem(i));
                    });
                });
            } else {
                Put("null");
            }
            return;
        }
        switch (v->kind & VALUE_KIND_MASK) {
            case VALUE_REAL: Real(v->real); return;
            case VALUE_STRING: {
                const char* text = Value_GetStringText(v);
                Escaped(text != nullptr ? text : "");
                return;
            }
            case VALUE_ARRAY:
                if (v->arr == nullptr) {
                    Put("[ ]");
                } else {
                    Container(v->arr, [&] {
                        Elements([&](auto&& take) {
                            for (int32_t row = 0; row < v->arr->rowCount; ++row) {
                                for (int32_t i = 0; i < v->arr->rows[row].length; ++i) take(&v->arr->rows[row].cells[i]);
                            }
                        });
                    });
                }
                return;
            case VALUE_PTR: {
                char text[32];
                std::snprintf(text, sizeof text, "%p", v->ptr);
                Escaped(text);
                return;
            }
            case VALUE_OBJECT:
                if (v->obj == nullptr || JS_IsFunctionObject(v->obj)) {
                    Put("null");
                } else {
                    Container(v->obj, [&] { ObjectMembers(v->obj); });
                }
                return;
            case VALUE_INT32: Int(v->i32); return;
            case VALUE_INT64: Int(static_cast<int32_t>(v->i64)); return;
            case VALUE_BOOL: Put(v->real != 0.0 ? "true" : "false"); return;
            default: Put("null"); return;
        }
    }

    std::string* m_out;      // null: measuring only
    NestedSizes* m_sizes;    // while measuring
    KeyTexts* m_keys;
    int64_t m_length = 0;
    std::unordered_set<const void*> m_path;
};

}  // namespace

std::string DsMap_ToJsonText(int32_t mapIndex) {
    NamedMutexLock lock(DsMutex());
    // Measured again after the keys' game code ran, which may have changed or destroyed the map: the text is of the
    // map as that code left it, and a map it destroyed answers as a missing one, though another took its handle.
    // Keys that keep coming (each made adds another) take an empty text after a few rounds.
    const HeldResource<const CDS_Map> held(mapIndex, dsMaps.Find(mapIndex));
    KeyTexts keys;
    const CDS_Map* map = nullptr;
    int64_t length = 0;
    for (int32_t round = 0;; ++round) {
        map = held.Live([](int32_t handle) { return dsMaps.Find(handle); });
        if (map == nullptr) return std::string();
        length = JsonText::Measure(map, &keys);
        if (!keys.Noted() || round == kKeyTextRounds) break;
        keys.MakeNoted();
    }
    if (length > kStringMaxLength) {
        char error[128];
        std::snprintf(error, sizeof error, "json_encode: the JSON text would pass %d characters", kStringMaxLength);
        Error_Report(error, false);
        return std::string();
    }
    std::string text;
    text.reserve(static_cast<size_t>(length));
    JsonText::Print(map, &keys, &text);
    return text;
}

int32_t DsMap_FromJsonText(const char* text, int32_t mapIndex) {
    json_object* parsed = ParseObject(text != nullptr ? text : "");
    if (parsed == nullptr) return -1;
    NamedMutexLock lock(DsMutex());
    int32_t result = -1;
    if (mapIndex < 0) {
        result = Json_ToDsMap(parsed);
    } else if (CDS_Map* map = dsMaps.Find(mapIndex)) {
        Json_FillDsMap(parsed, map);
    }
    json_object_put(parsed);
    return result;
}

int32_t Json_ToDsMap(json_object* object) {
    NamedMutexLock lock(DsMutex());
    auto* map = new CDS_Map();
    Json_FillDsMap(object, map);
    return dsMaps.Add(map);
}

void Json_FillDsMap(json_object* object, CDS_Map* map) {
    NamedMutexLock lock(DsMutex());
    json_object_object_foreach(object, name, member) {
        if (member == nullptr) continue;
        TaggedValue key;
        Value_InitUndefined(&key);
        Value_MakeString(&key, name);
        TaggedValue value = NestedValue(member);
        // A repeated name keeps its first value; the structure made for the later one is not kept either.
        if (!map->Add(&key, &value)) Ds_DestroyNested(&value);
        DsValue_Release(&key);
        DsValue_Release(&value);
    }
}

int32_t Json_ToDsList(json_object* array) {
    auto* list = new CDS_List();
    const size_t count = json_object_array_length(array);
    for (size_t i = 0; i < count; ++i) {
        json_object* element = json_object_array_get_idx(array, i);
        TaggedValue value;
        if (element == nullptr) {
            Value_InitUndefined(&value);
        } else {
            value = NestedValue(element);
        }
        list->Add(&value);
        DsValue_Release(&value);
    }
    return dsLists.Add(list);
}

void Json_ToValue(json_object* value, TaggedValue* out) {
    switch (json_object_get_type(value)) {
        case json_type_boolean: Value_InitReal(out, json_object_get_boolean(value) ? 1.0 : 0.0); break;
        case json_type_double: Value_InitReal(out, json_object_get_double(value)); break;
        case json_type_int: Value_InitReal(out, json_object_get_int(value)); break;
        case json_type_string:
            Value_InitUndefined(out);
            Value_MakeString(out, json_object_get_string(value));
            break;
        default: Value_InitUndefined(out); break;
    }
}

std::span<const FileBuiltin> JsonBuiltins() { return kJsonBuiltins; }
