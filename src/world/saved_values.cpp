/*
 * Moves typed values in and out of a save buffer, carrying each number as a double inside a tagged
 * value. The numeric functions share one local Write and Read pair and differ in the buffer type
 * they pass, while text goes through the buffer's C string calls. Callers must read values back in
 * the order and with the types they were written.
 */
#include "world/saved_values.h"

#include "core/ibuffer.h"
#include "core/memory_manager.h"
#include "core/value_conversion.h"

namespace {

void Write(IBuffer* buffer, int32_t type, double n) {
    TaggedValue v;
    Value_InitReal(&v, n);
    buffer->Write(type, &v);
}

// On failure out is left untouched. A double holds every 32-bit integer exactly, so the detour
// loses nothing.
bool Read(IBuffer* buffer, int32_t type, double& out) {
    TaggedValue v;
    Value_InitReal(&v, 0);
    if (buffer->Read(type, &v) != 0) return false;
    out = Value_GetReal(&v);
    Value_Release(&v);
    return true;
}

}  // namespace

void Saved_WriteS32(IBuffer* buffer, int32_t n) { Write(buffer, eBuffer_S32, n); }
void Saved_WriteU32(IBuffer* buffer, uint32_t n) { Write(buffer, eBuffer_U32, n); }
void Saved_WriteF32(IBuffer* buffer, float f) { Write(buffer, eBuffer_F32, f); }
void Saved_WriteF64(IBuffer* buffer, double d) { Write(buffer, eBuffer_F64, d); }
void Saved_WriteBool(IBuffer* buffer, bool b) { Write(buffer, eBuffer_S32, b ? 1 : 0); }
void Saved_WriteText(IBuffer* buffer, const std::string& text) { buffer->WriteCString(text.c_str()); }

bool Saved_ReadS32(IBuffer* buffer, int32_t& out) {
    double d;
    if (!Read(buffer, eBuffer_S32, d)) return false;
    out = static_cast<int32_t>(d);
    return true;
}

bool Saved_ReadU32(IBuffer* buffer, uint32_t& out) {
    double d;
    if (!Read(buffer, eBuffer_U32, d)) return false;
    out = static_cast<uint32_t>(d);
    return true;
}

bool Saved_ReadF32(IBuffer* buffer, float& out) {
    double d;
    if (!Read(buffer, eBuffer_F32, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Saved_ReadF64(IBuffer* buffer, double& out) { return Read(buffer, eBuffer_F64, out); }

bool Saved_ReadBool(IBuffer* buffer, bool& out) {
    int32_t n;
    if (!Saved_ReadS32(buffer, n)) return false;
    out = n != 0;
    return true;
}

bool Saved_ReadText(IBuffer* buffer, std::string& out) {
    // The returned text is an allocation this function has to free, once out has taken its
    // characters.
    char* text = buffer->ReadCString();
    if (text == nullptr) return false;
    out = text;
    MemoryManager::Free(text);
    return true;
}

bool Saved_ReadCount(IBuffer* buffer, int32_t minBytes, int32_t& out) {
    // Dividing avoids the overflow that out * minBytes could give; minBytes must not be 0. With 20
    // bytes left and minBytes 8 the limit is 20 / 8 = 2, so a count of 3 fails, though out still
    // holds it.
    return Saved_ReadS32(buffer, out) && out >= 0 && out <= buffer->BytesLeft() / minBytes;
}
