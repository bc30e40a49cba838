#include "core/value_binary.h"

#include <cmath>
#include <cstring>

#include "core/ibuffer.h"
#include "core/memory_manager.h"
#include "core/nested_sizes.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "core/value_conversion.h"

namespace {

void WriteInt32(IBuffer* buffer, int32_t n) {
    TaggedValue v;
    Value_InitInt32(&v, n);
    buffer->Write(eBuffer_S32, &v);
}

void WriteInt64(IBuffer* buffer, int64_t n) {
    TaggedValue v;
    Value_InitInt64(&v, n);
    buffer->Write(eBuffer_U64, &v);
}

void WriteReal(IBuffer* buffer, double x) {
    TaggedValue v;
    Value_InitReal(&v, x);
    buffer->Write(eBuffer_F64, &v);
}

void WriteText(IBuffer* buffer, const TaggedValue* v) {
    if (Value_GetStringText(v) != nullptr) {
        buffer->Write(eBuffer_String, v);
        return;
    }
    TaggedValue empty;
    Value_MakeString(&empty, "");
    empty.flags = 0;
    buffer->Write(eBuffer_String, &empty);
    Value_Release(&empty);
}

void WriteValue(const TaggedValue* v, IBuffer* buffer, int32_t depth) {
    WriteInt32(buffer, static_cast<int32_t>(v->kind));
    switch (v->kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            WriteReal(buffer, v->real);
            break;
        case VALUE_STRING:
            WriteText(buffer, v);
            break;
        case VALUE_ARRAY: {
            // Nesting stops at the depth limit (an array that contains itself would never end).
            const ValueArray* array = depth < VALUE_BINARY_MAX_DEPTH ? v->arr : nullptr;
            int32_t rowCount = array != nullptr ? array->rowCount : 0;
            WriteInt32(buffer, rowCount);
            for (int32_t i = 0; i < rowCount; ++i) {
                const ValueArrayRow& row = array->rows[i];
                WriteInt32(buffer, row.length);
                for (int32_t j = 0; j < row.length; ++j) WriteValue(&row.cells[j], buffer, depth + 1);
            }
            break;
        }
        case VALUE_PTR:
            WriteInt64(buffer, reinterpret_cast<intptr_t>(v->ptr));
            break;
        case VALUE_INT32:
            WriteInt32(buffer, v->i32);
            break;
        case VALUE_INT64:
            WriteInt64(buffer, v->i64);
            break;
        default:
            break;
    }
}

// The bytes WriteValue gives a value, counted before any is written: an array is measured once for each depth it is
// met at (once in all, when nothing below it reaches the depth limit), however many cells hold it. The count stops
// growing soon after it passes the limit.
class SavedSize {
public:
    explicit SavedSize(int64_t limit) : m_limit(limit) {}

    bool Fits() const { return m_bytes <= m_limit; }

    void Measure(const TaggedValue* v, int32_t depth) {
        if (!Fits()) return;
        m_bytes += 4;
        switch (v->kind) {
            case VALUE_REAL:
            case VALUE_BOOL:
            case VALUE_PTR:
            case VALUE_INT64: m_bytes += 8; return;
            case VALUE_INT32: m_bytes += 4; return;
            case VALUE_STRING: {
                const char* text = Value_GetStringText(v);
                m_bytes += static_cast<int64_t>(text != nullptr ? std::strlen(text) : 0) + 1;
                return;
            }
            case VALUE_ARRAY: MeasureArray(v->arr, depth); return;
            default: return;
        }
    }

private:
    void MeasureArray(const ValueArray* array, int32_t depth) {
        if (array != nullptr && depth >= VALUE_BINARY_MAX_DEPTH) m_sizes.MetDepthLimit();
        if (array == nullptr || depth >= VALUE_BINARY_MAX_DEPTH) {
            m_bytes += 4;
            return;
        }
        if (const std::optional<int64_t> known = m_sizes.Find(array, depth)) {
            m_bytes += *known;
            return;
        }
        const int64_t start = m_bytes;
        m_sizes.Enter(array);
        m_bytes += 4;
        for (int32_t i = 0; i < array->rowCount; ++i) {
            m_bytes += 4;
            for (int32_t j = 0; j < array->rows[i].length && Fits(); ++j) Measure(&array->rows[i].cells[j], depth + 1);
        }
        m_sizes.Leave(m_bytes - start, depth);
    }

    int64_t m_limit;
    int64_t m_bytes = 0;
    NestedSizes m_sizes;
};

// The bytes a value may take at the buffer's position: a grow buffer grows to the largest block, a wrap buffer runs
// round its block (a value is bounded by the largest block all the same), any other stops at its end.
int64_t RoomAt(const IBuffer* buffer) {
    switch (buffer->type) {
        case eBuffer_Grow: return kBufferMaxSize - buffer->position;
        case eBuffer_Wrap: return kBufferMaxSize;
        default: return buffer->size - buffer->position;
    }
}

// Reads one number of the data type; false when the buffer has none or it is not a number of that range.
bool ReadNumber(IBuffer* buffer, int32_t type, TaggedValue* number) {
    if (buffer->Read(type, number) != 0) {
        Value_Release(number);
        return false;
    }
    uint32_t kind = number->kind & VALUE_KIND_MASK;
    if (kind == VALUE_REAL && std::isnan(number->real)) return false;
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}

bool ReadInt32(IBuffer* buffer, int32_t* out) {
    TaggedValue n;
    if (!ReadNumber(buffer, eBuffer_S32, &n)) return false;
    if ((n.kind & VALUE_KIND_MASK) == VALUE_REAL && (n.real < INT32_MIN || n.real > INT32_MAX)) return false;
    *out = Value_GetInt32(&n);
    return true;
}

bool ReadInt64(IBuffer* buffer, int64_t* out) {
    TaggedValue n;
    if (!ReadNumber(buffer, eBuffer_U64, &n)) return false;
    *out = Value_GetInt64(&n);
    return true;
}

bool ReadReal(IBuffer* buffer, double* out) {
    TaggedValue n;
    if (buffer->Read(eBuffer_F64, &n) != 0) {
        Value_Release(&n);
        return false;
    }
    uint32_t kind = n.kind & VALUE_KIND_MASK;
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_BOOL) {
        Value_Release(&n);
        return false;
    }
    *out = Value_GetReal(&n);
    return true;
}

bool IsKnownKind(uint32_t kind) { return kind <= VALUE_ITERATOR || kind == VALUE_UNSET; }

// A count read from the stream: every item it counts takes at least 4 bytes, so no honest count exceeds what is
// left.
bool ReadCount(IBuffer* buffer, int32_t* count) {
    return ReadInt32(buffer, count) && *count >= 0 && *count <= buffer->BytesLeft() / 4;
}

bool ReadValue(TaggedValue* out, IBuffer* buffer, int32_t depth);

bool ReadArray(TaggedValue* out, IBuffer* buffer, int32_t depth) {
    int32_t rowCount;
    if (!ReadCount(buffer, &rowCount)) return false;
    if (rowCount > 0 && depth >= VALUE_BINARY_MAX_DEPTH) return false;
    ValueArray* array = ValueArray_Create(out);
    out->arr = array;
    if (array == nullptr) return false;
    if (rowCount == 0) return true;
    array->rows = static_cast<ValueArrayRow*>(
        MemAlloc(static_cast<uint32_t>(rowCount) * sizeof(ValueArrayRow), true));
    if (array->rows == nullptr) return false;
    array->rowCount = rowCount;
    for (int32_t i = 0; i < rowCount; ++i) {
        int32_t length;
        if (!ReadCount(buffer, &length)) return false;
        if (length == 0) continue;
        ValueArrayRow& row = array->rows[i];
        row.cells = static_cast<TaggedValue*>(MemAlloc(static_cast<uint32_t>(length) * sizeof(TaggedValue), true));
        if (row.cells == nullptr) return false;
        row.length = length;
        for (int32_t j = 0; j < length; ++j) {
            if (!ReadValue(&row.cells[j], buffer, depth + 1)) return false;
        }
    }
    return true;
}

// On failure out is left holding whatever was read so far, for the caller to release.
bool ReadValue(TaggedValue* out, IBuffer* buffer, int32_t depth) {
    Value_InitUndefined(out);
    int32_t word;
    if (!ReadInt32(buffer, &word)) return false;
    auto kind = static_cast<uint32_t>(word);
    if (!IsKnownKind(kind)) return false;
    out->kind = kind;
    switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return ReadReal(buffer, &out->real);
        case VALUE_STRING: {
            TaggedValue text;
            if (buffer->Read(eBuffer_String, &text) != 0 || (text.kind & VALUE_KIND_MASK) != VALUE_STRING) {
                Value_Release(&text);
                out->kind = VALUE_UNDEFINED;
                return false;
            }
            *out = text;
            out->flags = 0;
            return true;
        }
        case VALUE_ARRAY:
            return ReadArray(out, buffer, depth);
        case VALUE_PTR: {
            // A saved address means nothing in this run: the value comes back as a null pointer.
            int64_t ignored;
            return ReadInt64(buffer, &ignored);
        }
        case VALUE_INT32:
            return ReadInt32(buffer, &out->i32);
        case VALUE_INT64:
            return ReadInt64(buffer, &out->i64);
        default:
            return true;
    }
}

}  // namespace

bool Value_Serialise(const TaggedValue* v, IBuffer* buffer) {
    SavedSize size(RoomAt(buffer));
    size.Measure(v, 0);
    if (!size.Fits()) return false;
    WriteValue(v, buffer, 0);
    return true;
}

bool Value_Deserialise(TaggedValue* out, IBuffer* buffer) {
    if (ReadValue(out, buffer, 0)) return true;
    Value_Release(out);
    Value_InitUndefined(out);
    return false;
}
