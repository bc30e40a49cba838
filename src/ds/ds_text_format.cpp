#include "ds/ds_text_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/nested_sizes.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "ds/ds_common.h"
#include "ds/ds_grid.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "ds/ds_priority.h"
#include "ds/ds_queue.h"
#include "ds/ds_stack.h"
#include "ds/memory_stream.h"

namespace {

constexpr int32_t kStackId = 102;
constexpr int32_t kQueueId = 202;
constexpr int32_t kListId = 302;
constexpr int32_t kMapId = 402;
constexpr int32_t kPriorityId = 502;
constexpr int32_t kGridId = 602;

// Arrays inside values hold items no deeper than this many levels: the reader refuses a text nested deeper, and the
// writer writes an array at this level without its rows, so that an array nested deeper comes out as a text that
// reads back.
constexpr int32_t kMaxArrayDepth = 256;

int64_t BytesLeft(const CStream* s) {
    const int64_t left = s->GetSize() - s->GetPosition();
    return left > 0 ? left : 0;
}

// Checked reads: a text that ends inside a word or a value is damaged, where the stream alone would read 0.
bool TakeInt32(CStream* s, int32_t* out) {
    if (BytesLeft(s) < 4) return false;
    *out = s->ReadInt32();
    return true;
}

bool TakeInt64(CStream* s, int64_t* out) {
    if (BytesLeft(s) < 8) return false;
    *out = s->ReadInt64();
    return true;
}

bool TakeDouble(CStream* s, double* out) {
    if (BytesLeft(s) < 8) return false;
    *out = s->ReadDouble();
    return true;
}

// The fewest bytes one value takes in the mode: its kind code, and in legacy mode always a real and a length.
int64_t MinValueBytes(DsReadMode mode) { return mode == DS_READ_LEGACY ? 16 : 4; }

// A count read from the text is believable when it is not negative and that many items of at least itemBytes
// each fit in the rest of the text.
bool CountFits(const CStream* s, int64_t count, int64_t itemBytes) {
    return count >= 0 && count <= BytesLeft(s) / itemBytes;
}

// Reads a 4-byte length and that many bytes into target as a string (the empty string for length 0).
bool ReadText(TaggedValue* target, CStream* s) {
    int32_t length;
    if (!TakeInt32(s, &length) || !CountFits(s, length, 1)) return false;
    if (length == 0) {
        Value_MakeString(target, "");
        return true;
    }
    char* text = value_detail::AllocText(static_cast<uint64_t>(length));
    if (text == nullptr) return false;
    s->ReadBytes(text, length);
    text[length] = '\0';
    value_detail::AdoptText(target, text, length);
    return true;
}

bool ReadValue(TaggedValue* target, CStream* s, DsReadMode mode, int32_t depth);

bool ReadArray(TaggedValue* target, CStream* s, DsReadMode mode, int32_t depth) {
    target->flags = 0;
    target->kind = VALUE_ARRAY;
    target->arr = ValueArray_Create(target);
    int32_t rows;
    if (!TakeInt32(s, &rows) || !CountFits(s, rows, 4) || (rows > 0 && depth >= kMaxArrayDepth)) return false;
    ValueArray* array = target->arr;
    if (rows > 0) {
        array->rows = static_cast<ValueArrayRow*>(MemAlloc(static_cast<uint32_t>(rows) * sizeof(ValueArrayRow), true));
        if (array->rows == nullptr) return false;
        array->rowCount = rows;
    }
    for (int32_t r = 0; r < rows; ++r) {
        int32_t items;
        if (!TakeInt32(s, &items) || !CountFits(s, items, MinValueBytes(mode))) return false;
        if (items == 0) continue;
        ValueArrayRow& row = array->rows[r];
        row.cells = static_cast<TaggedValue*>(MemAlloc(static_cast<uint32_t>(items) * sizeof(TaggedValue), true));
        if (row.cells == nullptr) return false;
        row.length = items;
        for (int32_t i = 0; i < items; ++i) {
            if (!ReadValue(&row.cells[i], s, mode, depth + 1)) return false;
        }
    }
    return true;
}

bool ReadValue(TaggedValue* target, CStream* s, DsReadMode mode, int32_t depth) {
    DsValue_Release(target);
    int32_t word;
    if (!TakeInt32(s, &word)) return false;
    const auto kind = static_cast<uint32_t>(word);
    if (mode == DS_READ_LEGACY) {
        double real;
        if (!TakeDouble(s, &real)) return false;
        if (kind == VALUE_STRING) return ReadText(target, s);
        TaggedValue text;
        Value_InitUndefined(&text);
        const bool ok = ReadText(&text, s);
        DsValue_Release(&text);
        Value_InitReal(target, real);
        return ok;
    }
    switch (kind) {
        case VALUE_REAL: {
            double real;
            if (!TakeDouble(s, &real)) return false;
            Value_InitReal(target, real);
            return true;
        }
        case VALUE_STRING:
            return ReadText(target, s);
        case VALUE_ARRAY:
            return ReadArray(target, s, mode, depth);
        default:
            break;
    }
    if (mode == DS_READ_VERSION1) {
        // The older form gives these kinds no body: they keep their kind with a zero payload.
        if (kind == VALUE_PTR || kind == VALUE_UNDEFINED || kind == VALUE_INT32 || kind == VALUE_INT64 ||
            kind == VALUE_BOOL) {
            target->i64 = 0;
            target->flags = 0;
            target->kind = kind;
        }
        return true;
    }
    switch (kind) {
        case VALUE_PTR: {
            // Only the low 32 bits are the pointer (see the writer).
            int64_t bits;
            if (!TakeInt64(s, &bits)) return false;
            target->i64 = static_cast<int64_t>(static_cast<uint32_t>(bits));
            target->flags = 0;
            target->kind = VALUE_PTR;
            return true;
        }
        case VALUE_UNDEFINED:
            return true;
        case VALUE_INT32: {
            int32_t n;
            if (!TakeInt32(s, &n)) return false;
            Value_InitInt32(target, n);
            return true;
        }
        case VALUE_INT64: {
            int64_t n;
            if (!TakeInt64(s, &n)) return false;
            Value_InitInt64(target, n);
            return true;
        }
        case VALUE_BOOL: {
            double real;
            if (!TakeDouble(s, &real)) return false;
            target->real = real;
            target->flags = 0;
            target->kind = VALUE_BOOL;
            return true;
        }
        default:
            debugOutputConsole.Output("Attempting to ReadValue for unsupported type %d\n", static_cast<int32_t>(kind));
            return true;
    }
}

// Values read from a text before they replace a structure's own: released and freed unless taken.
class ValueBlock {
public:
    explicit ValueBlock(int64_t count) : m_count(count) {
        if (count > 0) {
            m_items = static_cast<TaggedValue*>(MemAlloc(static_cast<uint32_t>(count * sizeof(TaggedValue)), true));
        }
    }
    ValueBlock(const ValueBlock&) = delete;
    ValueBlock& operator=(const ValueBlock&) = delete;
    ~ValueBlock() {
        if (m_items == nullptr) return;
        for (int64_t i = 0; i < m_count; ++i) {
            DsValue_Release(&m_items[i]);
        }
        MemoryManager::Free(m_items);
    }

    bool Allocated() const { return m_count == 0 || m_items != nullptr; }
    TaggedValue* operator[](int64_t i) const { return &m_items[i]; }
    // count values in order; false at the first that cannot be read.
    bool ReadAll(CStream* s, DsReadMode mode, int64_t first, int64_t count) {
        for (int64_t i = first; i < first + count; ++i) {
            if (!ReadValue(&m_items[i], s, mode, 0)) return false;
        }
        return true;
    }
    TaggedValue* Take() {
        TaggedValue* items = m_items;
        m_items = nullptr;
        return items;
    }

private:
    int64_t m_count;
    TaggedValue* m_items = nullptr;
};

// Decodes the text and reads its type id; the mode for its values, or false when the id is not the kind's.
bool OpenText(CStream* s, const char* text, int32_t id, bool legacy, DsReadMode* mode) {
    s->LoadFromHexText(text);
    int32_t read;
    if (!TakeInt32(s, &read) || (read != id && read != id - 1)) return false;
    *mode = legacy ? DS_READ_LEGACY : read == id - 1 ? DS_READ_VERSION1 : DS_READ_CURRENT;
    return true;
}

}  // namespace

bool DsReadValue(TaggedValue* target, CStream* stream, DsReadMode mode) { return ReadValue(target, stream, mode, 0); }

namespace {

// The arrays that enclose the value being written, outermost first. An array met again among them holds itself: it
// is written there with no rows, as is one at the deepest level, so that an array holding itself in k cells is
// written once rather than k^256 times. An array shared by two cells is not on the path at its second cell and is
// written there again.
struct ArrayPath {
    const ValueArray* arrays[kMaxArrayDepth];
    int32_t depth = 0;

    bool Holds(const ValueArray* array) const { return std::find(arrays, arrays + depth, array) != arrays + depth; }
    bool Full() const { return depth == kMaxArrayDepth; }
    bool Enters(const ValueArray* array) const { return array != nullptr && !Full() && !Holds(array); }
};

void WriteValue(CStream* stream, const TaggedValue* v, ArrayPath* path) {
    const uint32_t kind = v->kind & VALUE_KIND_MASK;
    stream->WriteInt32(static_cast<int32_t>(kind));
    switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            stream->WriteDouble(v->real);
            return;
        case VALUE_STRING:
            stream->WriteString(Value_GetStringText(v));
            return;
        case VALUE_ARRAY: {
            const ValueArray* array = v->arr;
            if (!path->Enters(array)) {
                stream->WriteInt32(0);
                return;
            }
            path->arrays[path->depth++] = array;
            stream->WriteInt32(array->rowCount);
            for (int32_t r = 0; r < array->rowCount; ++r) {
                const ValueArrayRow& row = array->rows[r];
                stream->WriteInt32(row.length);
                for (int32_t i = 0; i < row.length; ++i) {
                    WriteValue(stream, &row.cells[i], path);
                }
            }
            --path->depth;
            return;
        }
        case VALUE_PTR:
            // The slot holds a 32-bit pointer widened as a signed number: 0x80000000 is written as FFFFFFFF80000000.
            stream->WriteInt64(static_cast<int32_t>(static_cast<uint32_t>(v->i64)));
            return;
        case VALUE_INT64:
            stream->WriteInt64(v->i64);
            return;
        case VALUE_UNDEFINED:
            return;
        case VALUE_INT32:
            stream->WriteInt32(v->i32);
            return;
        default:
            debugOutputConsole.Output("Attempting to WriteValue for unsupported type %d\n", static_cast<int32_t>(kind));
            return;
    }
}

}  // namespace

void DsWriteValue(CStream* stream, const TaggedValue* v) {
    ArrayPath path;
    WriteValue(stream, v, &path);
}

namespace {

// The most bytes a structure's text may stand for: two digits each, within the longest string.
constexpr int64_t kMaxTextBytes = kStringMaxLength / 2;

// The bytes a structure's stream will take, counted before any is written, so that a structure whose text no string
// could hold is refused at once rather than after gigabytes. An array is walked as the writer walks it, and measured
// once however many cells hold it; the count stops growing soon after it passes kMaxTextBytes.
class TextSize {
public:
    explicit TextSize(int64_t headBytes) : m_bytes(headBytes) {}

    void Add(const TaggedValue* v) {
        ArrayPath path;
        Measure(v, &path);
    }
    bool Fits() const { return m_bytes <= kMaxTextBytes; }
    int64_t Bytes() const { return m_bytes; }

private:
    void Measure(const TaggedValue* v, ArrayPath* path) {
        if (!Fits()) return;
        m_bytes += 4;
        switch (v->kind & VALUE_KIND_MASK) {
            case VALUE_REAL:
            case VALUE_BOOL:
            case VALUE_PTR:
            case VALUE_INT64: m_bytes += 8; return;
            case VALUE_INT32: m_bytes += 4; return;
            case VALUE_STRING: {
                const char* text = Value_GetStringText(v);
                m_bytes += 4 + static_cast<int64_t>(text != nullptr ? std::strlen(text) : 0);
                return;
            }
            case VALUE_ARRAY: MeasureArray(v->arr, path); return;
            default: return;
        }
    }

    void MeasureArray(const ValueArray* array, ArrayPath* path) {
        if (!path->Enters(array)) {
            if (array != nullptr && path->Holds(array)) m_sizes.MetOnPath(array);
            if (array != nullptr && path->Full()) m_sizes.MetDepthLimit();
            m_bytes += 4;
            return;
        }
        const int32_t depth = path->depth;
        if (const std::optional<int64_t> known = m_sizes.Find(array, depth)) {
            m_bytes += *known;
            return;
        }
        const int64_t start = m_bytes;
        m_sizes.Enter(array);
        path->arrays[path->depth++] = array;
        m_bytes += 4;
        for (int32_t r = 0; r < array->rowCount; ++r) {
            m_bytes += 4;
            for (int32_t i = 0; i < array->rows[r].length && Fits(); ++i) Measure(&array->rows[r].cells[i], path);
        }
        --path->depth;
        m_sizes.Leave(m_bytes - start, depth);
    }

    int64_t m_bytes;
    NestedSizes m_sizes;
};

// A structure's text: the words of its head, then its values, which forEachValue hands one by one to the function it
// is given. None, with an error, when the text would be longer than a string holds.
template <typename ForEachValue>
char* WriteText(std::initializer_list<int32_t> head, ForEachValue forEachValue) {
    TextSize size(static_cast<int64_t>(head.size()) * 4);
    forEachValue([&size](const TaggedValue* v) { size.Add(v); });
    if (!size.Fits()) {
        char error[128];
        std::snprintf(error, sizeof error, "Data structure too large to write: its text would pass %d characters",
                      kStringMaxLength);
        Error_Report(error, false);
        return nullptr;
    }
    CStream s(size.Bytes());
    for (const int32_t word : head) s.WriteInt32(word);
    forEachValue([&s](const TaggedValue* v) { DsWriteValue(&s, v); });
    return s.ToHexText();
}

}  // namespace

void DsText_Result(TaggedValue* result, char* text) {
    if (text == nullptr) return;
    Value_MakeString(result, text);
    MemoryManager::Free(text);
}

// ---------------------------------------------------------------------------------------------------------------
// Stack: n, then the values from the bottom.

char* CDS_Stack::Write() const {
    return WriteText({kStackId, m_count}, [this](auto&& take) {
        for (int32_t i = 0; i < m_count; ++i) take(&m_items[i]);
    });
}

bool CDS_Stack::Read(const char* text, bool legacy) {
    CStream s(0);
    DsReadMode mode;
    if (!OpenText(&s, text, kStackId, legacy, &mode)) return false;
    int32_t n;
    if (!TakeInt32(&s, &n) || !CountFits(&s, n, MinValueBytes(mode))) return false;
    ValueBlock values(n);
    if (!values.Allocated() || !values.ReadAll(&s, mode, 0, n)) return false;
    Clear();
    m_items = values.Take();
    m_count = m_capacity = n;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Queue: tail, head, slot count, then every slot.

char* CDS_Queue::Write() const {
    return WriteText({kQueueId, m_tail, m_head, m_capacity}, [this](auto&& take) {
        for (int32_t i = 0; i < m_capacity; ++i) take(&m_items[i]);
    });
}

bool CDS_Queue::Read(const char* text, bool legacy) {
    CStream s(0);
    DsReadMode mode;
    if (!OpenText(&s, text, kQueueId, legacy, &mode)) return false;
    int32_t tail, head, slots;
    if (!TakeInt32(&s, &tail) || !TakeInt32(&s, &head) || !TakeInt32(&s, &slots)) return false;
    if (!CountFits(&s, slots, MinValueBytes(mode)) || head < 0 || head > tail || tail > slots) return false;
    ValueBlock values(slots);
    if (!values.Allocated() || !values.ReadAll(&s, mode, 0, slots)) return false;
    Clear();
    MemoryManager::Free(m_items);
    m_items = values.Take();
    m_tail = tail;
    m_head = head;
    m_capacity = slots;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// List: n, then the values in order.

char* CDS_List::Write() const {
    return WriteText({kListId, m_count}, [this](auto&& take) {
        for (int32_t i = 0; i < m_count; ++i) take(&m_items[i]);
    });
}

bool CDS_List::Read(const char* text, bool legacy) {
    CStream s(0);
    DsReadMode mode;
    if (!OpenText(&s, text, kListId, legacy, &mode)) return false;
    int32_t n;
    if (!TakeInt32(&s, &n) || !CountFits(&s, n, MinValueBytes(mode))) return false;
    ValueBlock values(n);
    if (!values.Allocated() || !values.ReadAll(&s, mode, 0, n)) return false;
    Clear();
    MemoryManager::Free(m_items);
    m_items = values.Take();
    m_count = m_capacity = n;
    m_emptiedEnd = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Priority queue: n, the n priorities, then the n values.

char* CDS_Priority::Write() const {
    return WriteText({kPriorityId, m_count}, [this](auto&& take) {
        for (int32_t i = 0; i < m_count; ++i) take(&m_priorities[i]);
        for (int32_t i = 0; i < m_count; ++i) take(&m_values[i]);
    });
}

bool CDS_Priority::Read(const char* text, bool legacy) {
    CStream s(0);
    DsReadMode mode;
    if (!OpenText(&s, text, kPriorityId, legacy, &mode)) return false;
    int32_t n;
    if (!TakeInt32(&s, &n) || !CountFits(&s, n, 2 * MinValueBytes(mode))) return false;
    ValueBlock priorities(n);
    ValueBlock values(n);
    if (!priorities.Allocated() || !values.Allocated() || !priorities.ReadAll(&s, mode, 0, n) ||
        !values.ReadAll(&s, mode, 0, n)) {
        return false;
    }
    Clear();
    m_priorities = priorities.Take();
    m_values = values.Take();
    m_count = m_valueCapacity = m_priorityCapacity = n;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Grid: width, height, then the cells column by column.

char* CDS_Grid::Write() const {
    return WriteText({kGridId, m_width, m_height}, [this](auto&& take) {
        for (int32_t x = 0; x < m_width; ++x) {
            for (int32_t y = 0; y < m_height; ++y) take(Cell(x, y));
        }
    });
}

bool CDS_Grid::Read(const char* text, bool legacy) {
    CStream s(0);
    DsReadMode mode;
    if (!OpenText(&s, text, kGridId, legacy, &mode)) return false;
    int32_t w, h;
    if (!TakeInt32(&s, &w) || !TakeInt32(&s, &h) || w < 0 || h < 0) return false;
    // A grid is empty both ways or neither: a w x 0 grid would send later loops w times over nothing.
    if ((w == 0) != (h == 0)) return false;
    const int64_t cells = int64_t{w} * h;
    if (cells > kMaxCells || !CountFits(&s, cells, MinValueBytes(mode))) return false;
    ValueBlock values(cells);
    if (!values.Allocated()) return false;
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            if (!ReadValue(values[x + int64_t{y} * w], &s, mode, 0)) return false;
        }
    }
    SetSize(0, 0);
    m_cells = values.Take();
    m_width = w;
    m_height = h;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Map: n, then n pairs of key and value in iteration order. The reader also takes the older colon-separated form.

char* CDS_Map::Write() const {
    return WriteText({kMapId, m_hash->count}, [this](auto&& take) {
        for (const CHashNode* node = First(); node != nullptr; node = Next(node)) {
            take(&node->entry->key);
            take(&node->entry->value);
        }
    });
}

namespace {

int HexNibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

bool EndsToken(char c) { return c == ':' || c == ',' || c == '\0'; }

// One key or value of the older form at *p, up to the next colon, comma or the end: a text as two hex digits per
// byte, or a real as up to 16 hex digits of its bit pattern, most significant first (missing low digits are 0).
void ReadOldToken(const char** p, bool isText, TaggedValue* out) {
    const char* start = *p;
    const char* end = start;
    while (!EndsToken(*end)) ++end;
    *p = end;
    if (isText) {
        const size_t bytes = static_cast<size_t>(end - start) / 2;
        char* text = value_detail::AllocText(bytes);
        for (size_t i = 0; i < bytes; ++i) {
            text[i] = static_cast<char>(HexNibble(start[2 * i]) << 4 | HexNibble(start[2 * i + 1]));
        }
        text[bytes] = '\0';
        value_detail::AdoptText(out, text, static_cast<int32_t>(std::strlen(text)));
        return;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        bits = bits << 4 | static_cast<uint64_t>(start + i < end ? HexNibble(start[i]) : 0);
    }
    double real;
    std::memcpy(&real, &bits, sizeof real);
    Value_InitReal(out, real);
}

}  // namespace

bool CDS_Map::Read(const char* text, bool /*legacy: the stream form is always read in the current mode*/) {
    CDS_Map parsed(BucketCount());
    if (text != nullptr && std::strlen(text) >= 2 && text[1] == ':') {
        // Older form: "type:key:value," entries; bit 0 of the type digit marks a text key, bit 1 a text value.
        // Repeated keys are all kept.
        const char* p = text;
        while (true) {
            const int type = *p++ - '0';
            if (*p != '\0') ++p;
            TaggedValue key;
            TaggedValue value;
            Value_InitUndefined(&key);
            Value_InitUndefined(&value);
            ReadOldToken(&p, (type & 1) != 0, &key);
            if (*p != '\0') ++p;
            ReadOldToken(&p, (type & 2) != 0, &value);
            parsed.Insert(DsMapKey_Hash(&key), &key, &value);
            DsValue_Release(&key);
            DsValue_Release(&value);
            if (*p == '\0' || *++p == '\0') break;
        }
        Adopt(&parsed);
        return true;
    }
    CStream s(0);
    s.LoadFromHexText(text);
    int32_t id = 0;
    if (!TakeInt32(&s, &id) || (id != kMapId && id != kMapId - 1)) {
        Clear();  // a text of another kind leaves the map empty
        return false;
    }
    int32_t n;
    if (!TakeInt32(&s, &n) || !CountFits(&s, n, 8)) return false;
    TaggedValue key;
    TaggedValue value;
    Value_InitUndefined(&key);
    Value_InitUndefined(&value);
    bool ok = true;
    for (int32_t i = 0; i < n && ok; ++i) {
        // Of repeated keys the first wins.
        ok = ReadValue(&key, &s, DS_READ_CURRENT, 0) && ReadValue(&value, &s, DS_READ_CURRENT, 0);
        if (ok) parsed.Add(&key, &value);
    }
    DsValue_Release(&key);
    DsValue_Release(&value);
    if (!ok) return false;
    Adopt(&parsed);
    return true;
}
