// The text form of values, and the scratch text buffer that built-in arguments are turned into text in.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/gc_collector.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/script_object_services.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "core/value_conversion.h"

namespace {

// Each conversion takes the next stamp; the outermost one's stamp is the threshold below which an array has not
// been visited yet in this conversion, so a repeated or self-containing array is expanded once.
uint32_t g_conversionCounter = 0;
int32_t g_conversionDepth = 0;
uint32_t g_visitThreshold = 0;

struct TextTarget {
    char** writePos;
    char** buffer;
    int32_t* capacity;

    void Append(const char* text, size_t length) {
        int64_t used = *buffer != nullptr ? *writePos - *buffer : 0;
        int64_t needed = used + static_cast<int64_t>(length) + 1;
        if (needed > *capacity) {
            int64_t grown = std::max<int64_t>(static_cast<int64_t>(*capacity) * 2, needed + 1);
            if (grown > INT32_MAX) {
                Error_Raise("Memory allocation failed: Attempting to allocate %llu bytes",
                            static_cast<unsigned long long>(grown));
                return;
            }
            char* data = static_cast<char*>(MemRealloc(*buffer, static_cast<uint32_t>(grown)));
            if (data == nullptr) return;
            *buffer = data;
            *capacity = static_cast<int32_t>(grown);
            *writePos = data + used;
        }
        std::memcpy(*writePos, text, length);
        *writePos += length;
        **writePos = '\0';
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
};

void AppendReal(TextTarget& out, double x) {
    char text[400];
    if (std::isnan(x)) {
        out.Append("NaN");
        return;
    }
    int64_t whole = Real_TruncateInt64(x);
    if (static_cast<double>(whole) == x)
        std::snprintf(text, sizeof text, "%" PRId64, whole);
    else
        std::snprintf(text, sizeof text, "%.2f", x);
    out.Append(text);
}

// An array whose text is being written. A struct's toString, run in the middle of the walk, may change or free this
// array or any array around it; before game code runs, every array being walked is copied (each cell with the
// references it holds, a root for the collector until its walk ends) and each walk goes on over its copy. So an
// array's text is the array as its walk began, and a walk that meets no toString copies nothing.
class ArrayWalk {
public:
    explicit ArrayWalk(const ValueArray* array) : m_array(array), m_outer(s_innermost) { s_innermost = this; }
    ~ArrayWalk() {
        s_innermost = m_outer;
        for (TaggedValue& cell : m_cells) Value_Release(&cell);
    }
    ArrayWalk(const ArrayWalk&) = delete;
    ArrayWalk& operator=(const ArrayWalk&) = delete;

    int32_t RowCount() const { return m_copied ? static_cast<int32_t>(m_rowStarts.size()) - 1 : m_array->rowCount; }
    int32_t RowLength(int32_t row) const {
        return m_copied ? m_rowStarts[row + 1] - m_rowStarts[row] : m_array->rows[row].length;
    }
    const TaggedValue* Cell(int32_t row, int32_t column) const {
        return m_copied ? &m_cells[m_rowStarts[row] + column] : &m_array->rows[row].cells[column];
    }

    // Before game code runs: every walk not yet copied takes its copy.
    static void CopyAll() {
        for (ArrayWalk* walk = s_innermost; walk != nullptr && !walk->m_copied; walk = walk->m_outer) walk->Copy();
    }
    static void VisitCopies(GCValueVisitor visit, void* context) {
        for (const ArrayWalk* walk = s_innermost; walk != nullptr; walk = walk->m_outer) {
            for (const TaggedValue& cell : walk->m_cells) visit(&cell, context);
        }
    }

private:
    void Copy() {
        m_rowStarts.push_back(0);
        for (int32_t i = 0; i < m_array->rowCount; ++i) {
            const ValueArrayRow& row = m_array->rows[i];
            for (int32_t j = 0; j < row.length; ++j) Value_Copy(&m_cells.emplace_back(), &row.cells[j]);
            m_rowStarts.push_back(static_cast<int32_t>(m_cells.size()));
        }
        m_copied = true;
    }

    // Walks are copied innermost first, and an outer walk's copy holds the arrays of the walks inside it: the
    // walks not yet copied are always the innermost ones.
    static inline ArrayWalk* s_innermost = nullptr;

    const ValueArray* m_array;
    ArrayWalk* m_outer;
    bool m_copied = false;
    std::vector<TaggedValue> m_cells;
    std::vector<int32_t> m_rowStarts;
};

[[maybe_unused]] const bool g_copiesAreRoots = (GC_AddRootWalker(ArrayWalk::VisitCopies), true);

void AppendArray(TextTarget& out, ValueArray* array) {
    out.Append("{ ");
    if (array != nullptr && array->visitStamp < g_visitThreshold) {
        array->visitStamp = g_conversionCounter;
        const ArrayWalk walk(array);
        for (int32_t i = 0; i < walk.RowCount(); ++i) {
            out.Append("{ ");
            for (int32_t j = 0; j < walk.RowLength(i); ++j) {
                if (j > 0) out.Append(",");
                Value_ToString(out.writePos, out.buffer, out.capacity, walk.Cell(i, j));
            }
            out.Append(" }, ");
        }
    } else {
        out.Append("undefined");
    }
    out.Append(" }");
}

// An object's own "toString", when it has a callable one that answers a string.
void AppendObject(TextTarget& out, ZARaziduRira* object) {
    TaggedValue function;
    JS_GetProperty(object, &function, "toString");
    if (JS_IsCallable(&function)) {
        ArrayWalk::CopyAll();
        TaggedValue result;
        Value_InitUndefined(&result);
        JS_CallIfFunction(object, object, &result, &function, 0, nullptr);
        const char* text = Value_GetStringText(&result);
        if (text != nullptr) out.Append(text);
        Value_Release(&result);
    }
    Value_Release(&function);
}

void AppendForm(TextTarget& out, const TaggedValue* v) {
    char text[64];
    switch (v->kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
            AppendReal(out, v->real);
            break;
        case VALUE_STRING:
            if (v->str != nullptr && v->str->text != nullptr)
                out.Append(v->str->text, static_cast<size_t>(v->str->length));
            break;
        case VALUE_ARRAY:
            AppendArray(out, v->arr);
            break;
        case VALUE_PTR:
            std::snprintf(text, sizeof text, "%p", v->ptr);
            out.Append(text);
            break;
        case VALUE_UNDEFINED:
            out.Append("undefined");
            break;
        case VALUE_OBJECT:
            if (v->obj == nullptr)
                out.Append("null");
            else
                AppendObject(out, v->obj);
            break;
        case VALUE_INT32:
            std::snprintf(text, sizeof text, "%d", v->i32);
            out.Append(text);
            break;
        case VALUE_INT64:
            std::snprintf(text, sizeof text, "%" PRId64, v->i64);
            out.Append(text);
            break;
        case VALUE_BOOL:
            out.Append(v->real == 0.0 ? "0" : "1");
            break;
        case VALUE_UNSET:
            Error_Raise("STRING argument is unset");
            break;
        default:
            break;
    }
}

// Blocks of the scratch text buffer. A full block is kept until the reset and a bigger one started, so areas
// handed out never move.
struct ScratchBlock {
    char* data;
    int32_t used;
    int32_t capacity;
};
constexpr int32_t kScratchFirstBlock = 4096;
constexpr int32_t kScratchMaxBlocks = 32;
ScratchBlock g_scratch[kScratchMaxBlocks];
int32_t g_scratchBlocks = 0;

}  // namespace

void Value_ToString(char** writePos, char** buffer, int32_t* capacity, const TaggedValue* v) {
    ++g_conversionCounter;
    if (g_conversionDepth == 0) g_visitThreshold = g_conversionCounter;
    ++g_conversionDepth;
    TextTarget out{writePos, buffer, capacity};
    AppendForm(out, v);
    --g_conversionDepth;
}

char* TextBuffer_Reserve(int32_t n) {
    if (n < 0) n = 0;
    if (g_scratchBlocks > 0) {
        ScratchBlock& last = g_scratch[g_scratchBlocks - 1];
        if (last.capacity - last.used >= n) {
            char* area = last.data + last.used;
            last.used += n;
            return area;
        }
    }
    if (g_scratchBlocks == kScratchMaxBlocks) return nullptr;
    int64_t capacity = g_scratchBlocks > 0 ? static_cast<int64_t>(g_scratch[g_scratchBlocks - 1].capacity) * 3 / 2
                                           : kScratchFirstBlock;
    if (capacity < static_cast<int64_t>(n) * 3 / 2) capacity = static_cast<int64_t>(n) * 3 / 2;
    if (capacity < n) capacity = n;
    if (capacity > INT32_MAX) return nullptr;
    char* data = static_cast<char*>(MemAlloc(static_cast<uint32_t>(capacity), false));
    if (data == nullptr) return nullptr;
    g_scratch[g_scratchBlocks++] = {data, n, static_cast<int32_t>(capacity)};
    return data;
}

void TextBuffer_Reset() {
    // The biggest (last) block is kept for the next frame.
    for (int32_t b = 0; b + 1 < g_scratchBlocks; ++b) MemoryManager::Free(g_scratch[b].data);
    if (g_scratchBlocks > 0) {
        g_scratch[0] = g_scratch[g_scratchBlocks - 1];
        g_scratch[0].used = 0;
        g_scratchBlocks = 1;
    }
}
