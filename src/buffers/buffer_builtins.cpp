// The script built-ins over buffer handles. A handle that names no buffer raises "Illegal Buffer Index %d" and ends
// the call, except where a built-in says otherwise.
#include "buffers/buffer_builtins.h"

#include "buffers/buffer_async.h"
#include "buffers/buffer_manager.h"
#include "core/buffer_encoding.h"
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"

namespace {

// The buffer of argument n, or null after the handle error.
IBuffer* BufferArg(TaggedValue* args, int n) { return Buffer_GetOrRaise(QBGI32(args, n)); }

// The buffer of argument 0 and the text of argument n, read after it: reading a struct's text runs its toString,
// game code that may delete the buffer. Null when it did, or after the handle error; the buffer the handle names by
// then, if any, is another and takes nothing.
IBuffer* BufferAndText(TaggedValue* args, int n, const char** text) {
    const int32_t handle = QBGI32(args, 0);
    // Returns before the text is read, so a bad handle never sets off a toString.
    if (Buffer_GetOrRaise(handle) == nullptr) return nullptr;
    // The hold must be taken before the text is read. It stands for this very buffer, whereas
    // looking the handle up again afterwards could find a newer buffer under the same number.
    const HeldResource<IBuffer> held = Buffer_Hold(handle);
    *text = QBGS(args, n);
    return Buffer_Live(held);
}

// The buffer of argument 0, then the data type of argument typeArg and the value of argument valueArg that the
// buffer is to take. A struct's or array's text runs game code (toString) that may delete the buffer: such a text
// is read once, here, and the buffer is null when it went (as in BufferAndText). Any other value is taken as it is.
class BufferAndValue {
public:
    // Points value at the argument itself; it moves to m_text only when the text had to be
    // produced here.
    BufferAndValue(TaggedValue* args, int typeArg, int valueArg) : value(&args[valueArg]) {
        // Done before any return, because the destructor releases m_text on every path.
        Value_InitUndefined(&m_text);
        const int32_t handle = QBGI32(args, 0);
        buffer = Buffer_GetOrRaise(handle);
        if (buffer == nullptr) return;
        dataType = QBGI32(args, typeArg);
        const int32_t kind = args[valueArg].kind & VALUE_KIND_MASK;
        // Both must hold: a text data type, and an object or array as the value. A struct written
        // as a number, or a plain string written as text, goes through as the untouched argument.
        if ((dataType != eBuffer_String && dataType != eBuffer_Text) || (kind != VALUE_OBJECT && kind != VALUE_ARRAY)) {
            return;
        }
        const HeldResource<IBuffer> held = Buffer_Hold(handle);
        // Keeps the text in this object, so it lasts as long as the operation that uses it and
        // toString is not run a second time by the buffer.
        Value_MakeString(&m_text, QBGS(args, valueArg));
        value = &m_text;
        buffer = Buffer_Live(held);
    }
    ~BufferAndValue() { Value_Release(&m_text); }
    // A copy would have its value pointing into the other object's m_text, and both destructors
    // would release the same text.
    BufferAndValue(const BufferAndValue&) = delete;
    BufferAndValue& operator=(const BufferAndValue&) = delete;

    // Null after a bad handle or a deletion during toString; callers must test it before using the
    // other members.
    IBuffer* buffer;
    int32_t dataType = 0;
    // Points into the arguments or at m_text, so it must not outlive either.
    const TaggedValue* value;

private:
    TaggedValue m_text;
};

// The silent built-ins take a handle only from a number-like argument, and report nothing.
IBuffer* SilentBufferArg(TaggedValue* args) {
    // The kind is checked before the conversion to an integer, so an undefined value, struct or
    // array yields null instead of being converted.
    switch (args[0].kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: return Buffer_Get(QBGI32(args, 0));
        default: return nullptr;
    }
}

// Most built-ins here store their failure answer with this first, so that each early return
// already leaves the right result.
void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

void F_BufferCreate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    const int32_t size = QBGI32(args, 0);
    const int32_t type = QBGI32(args, 1);
    const int32_t alignment = QBGI32(args, 2);
    // A size of 0 and the cap itself are both accepted.
    if (size < 0 || size > kBufferMaxSize) {
        Error_Raise("buffer_create: Illegal size %d", size);
        return;
    }
    // Accepts 1 to 1024 inclusive; the value need not be a power of two to pass here.
    if (alignment < 1 || alignment > 1024) {
        Error_Raise("buffer_create: Illegal alignment size %d", alignment);
        return;
    }
    SetReal(result, Buffer_Create(size, type, alignment));
}

void F_BufferDelete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t handle = QBGI32(args, 0);
    IBuffer* buffer = Buffer_Get(handle);
    // An unknown handle is ignored without an error, so deleting twice is harmless as long as the
    // number has not been given to another buffer.
    if (buffer == nullptr) return;
    // Other users still count on this buffer, so it stays alive and the script gets an error
    // naming how many there are.
    if (buffer->refCount > 0) {
        Error_Raise("Cannot delete buffer, it's in use by %d others", buffer->refCount);
        return;
    }
    Buffer_Free(handle);
}

void F_BufferWrite(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    // Must stay in scope until Write returns, since its value may point at text that it owns.
    const BufferAndValue taken(args, 1, 2);
    // Write's own return value becomes the script's result; -1 remains when there was no buffer to
    // write to.
    if (taken.buffer != nullptr) SetReal(result, taken.buffer->Write(taken.dataType, taken.value));
}

void F_BufferRead(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, 0.0);
    IBuffer* buffer = BufferArg(args, 0);
    if (buffer == nullptr) return;
    // A read outside the buffer shows as a nonzero status together with a real -3 in the result.
    // Both are tested because -3 can also be a value that was stored: with status 0 it is passed
    // on as data.
    if (buffer->Read(QBGI32(args, 1), &result) != 0 && result.kind == VALUE_REAL && result.real == -3.0) {
        Error_Raise("Attempting to read from outside the buffer, returning 0");
        SetReal(result, 0.0);
    }
}

void F_BufferPoke(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const BufferAndValue taken(args, 2, 3);
    // The script order is handle, offset, type, value. The offset is converted only after the
    // value's text has been read and the buffer found still alive.
    if (taken.buffer != nullptr) taken.buffer->Poke(QBGI32(args, 1), taken.dataType, taken.value);
}

void F_BufferPeek(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // No default is stored, so a bad handle leaves the result as it came in.
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Peek(QBGI32(args, 1), QBGI32(args, 2), &result);
}

void F_BufferSeek(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    if (IBuffer* buffer = BufferArg(args, 0))
        SetReal(result, static_cast<double>(buffer->Seek(QBGI32(args, 1), QBGI32(args, 2))));
}

void F_BufferTell(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    if (IBuffer* buffer = BufferArg(args, 0)) SetReal(result, static_cast<double>(buffer->position));
}

void F_BufferGetSize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    // Reports the size of the block, not how much of it has been written.
    if (IBuffer* buffer = BufferArg(args, 0)) SetReal(result, static_cast<double>(buffer->size));
}

void F_BufferGetType(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    // Uses the silent lookup, so a bad handle gives -1 without an error; the alignment query works
    // the same way.
    if (IBuffer* buffer = SilentBufferArg(args)) SetReal(result, buffer->type);
}

void F_BufferGetAlignment(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    if (IBuffer* buffer = SilentBufferArg(args)) SetReal(result, buffer->alignment);
}

void F_BufferExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitBool(&result, SilentBufferArg(args) != nullptr);
}

// A pointer value naming the buffer (see Buffer_AddressHandle), never the buffer's memory.
void F_BufferGetAddress(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Makes the result a null pointer value first, which is what remains after the handle error.
    result.ptr = nullptr;
    result.flags = 0;
    result.kind = VALUE_PTR;
    const int32_t handle = QBGI32(args, 0);
    if (Buffer_GetOrRaise(handle) == nullptr) return;
    result.ptr = reinterpret_cast<void*>(Buffer_AddressHandle(handle));
}

void F_BufferSizeof(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Argument 0 is a data type here, not a handle, so no buffer is looked up.
    SetReal(result, Buffer_DataTypeSize(QBGI32(args, 0)));
}

void F_BufferResize(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    IBuffer* buffer = BufferArg(args, 0);
    if (buffer == nullptr) return;
    // Sounds made from the buffer play from its memory, which a resize would move.
    if (buffer->refCount > 0) {
        Error_Raise("Cannot resize buffer, it's in use by %d others", buffer->refCount);
        return;
    }
    buffer->Resize(QBGI32(args, 1));
}

void F_BufferFill(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const BufferAndValue taken(args, 2, 3);
    if (taken.buffer != nullptr) {
        // The script passes the size last, as argument 4, while Fill wants it second. Stride -1
        // spaces the elements by the buffer's alignment, and true zeroes the gaps between them.
        taken.buffer->Fill(QBGI32(args, 1), QBGI32(args, 4), taken.dataType, taken.value, -1, true);
    }
}

void F_BufferCopy(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, 0.0);
    const int32_t sourceHandle = QBGI32(args, 0);
    // Plain lookups are used so that each error can say whether the source or the destination
    // handle was bad.
    IBuffer* source = Buffer_Get(sourceHandle);
    if (source == nullptr) {
        Error_Raise("Illegal Source Buffer Index %d", sourceHandle);
        return;
    }
    const int32_t destinationHandle = QBGI32(args, 3);
    IBuffer* destination = Buffer_Get(destinationHandle);
    if (destination == nullptr) {
        Error_Raise("Illegal Destination Buffer Index %d", destinationHandle);
        return;
    }
    // Compares the buffers found, and does so before anything is copied.
    if (source == destination) {
        Error_Raise("Source and Destination buffers can't be the same");
        return;
    }
    // The script order is source, source offset, size, destination, destination offset. With 2, 4
    // and 1 as the numbers, source bytes 2 to 5 land at destination offsets 1 to 4.
    source->Copy(QBGI32(args, 1), QBGI32(args, 2), destination, QBGI32(args, 4));
}

void F_BufferSave(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, 0.0);
    const char* name = nullptr;
    // The name is set whenever a buffer comes back, so it is not read while still null. The range
    // 0, -1 covers all the used bytes.
    if (IBuffer* buffer = BufferAndText(args, 1, &name)) buffer->Save(name, 0, -1);
}

void F_BufferSaveExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = nullptr;
    // The offset and size are converted after the name, once the buffer is known to have survived
    // it.
    if (IBuffer* buffer = BufferAndText(args, 1, &name)) buffer->Save(name, QBGI32(args, 2), QBGI32(args, 3));
}

// A new buffer for a built-in that makes one from outside data: stored when filled, deleted otherwise.
void StoreNew(TaggedValue& result, IBuffer* buffer, bool filled) {
    // Takes over the buffer either way, so the caller must not touch it afterwards. On failure the
    // result keeps the -1 that the caller stored.
    if (!filled) {
        delete buffer;
        return;
    }
    // The slot is reserved only once the buffer is filled, so a failed load uses up no handle.
    const int32_t handle = Buffer_ReserveSlot();
    Buffer_StoreInSlot(handle, buffer);
    SetReal(result, handle);
}

void F_BufferLoad(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    const char* name = QBGS(args, 0);
    // Starts empty and grows to the file's length as it loads.
    auto* buffer = new Buffer_Standard();
    const bool loaded = buffer->Load(name, 0, -1, 0);
    // A missing file is reported on the console rather than raised as an error, so the script
    // carries on with -1.
    if (!loaded) releaseConsole.Output("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
    StoreNew(result, buffer, loaded);
}

void F_BufferLoadExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = nullptr;
    // Loads the whole file; argument 2 is the offset in the buffer where it goes.
    if (IBuffer* buffer = BufferAndText(args, 1, &name)) buffer->Load(name, 0, -1, QBGI32(args, 2));
}

void F_BufferLoadPartial(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = nullptr;
    if (IBuffer* buffer = BufferAndText(args, 1, &name))
        buffer->Load(name, QBGI32(args, 2), QBGI32(args, 3), QBGI32(args, 4));
}

void F_BufferMd5(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The result is passed straight on, so neither a bad handle nor an empty buffer puts a digest
    // in it.
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Md5(&result, QBGI32(args, 1), QBGI32(args, 2));
}

void F_BufferSha1(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Sha1(&result, QBGI32(args, 1), QBGI32(args, 2));
}

void F_BufferBase64Encode(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Base64Encode(&result, QBGI32(args, 1), QBGI32(args, 2));
}

void F_BufferBase64Decode(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    auto* buffer = new Buffer_Standard();
    // Empty text does not decode, so the new buffer is deleted and the script gets -1.
    StoreNew(result, buffer, buffer->Base64Decode(QBGS(args, 0), 0, -1));
}

void F_BufferBase64DecodeExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = nullptr;
    // Argument 2 is the offset in the existing buffer where the decoded bytes go, and -1 sets no
    // limit on their number.
    if (IBuffer* buffer = BufferAndText(args, 1, &text)) buffer->Base64Decode(text, QBGI32(args, 2), -1);
}

// A compression result becomes a fixed buffer that owns it.
void StoreCompressed(TaggedValue& result, uint8_t* bytes, int64_t length) {
    // A block with no length still has to be freed, as no buffer will own it. The result keeps the
    // caller's -1.
    if (bytes == nullptr || length < 1) {
        MemoryManager::Free(bytes);
        return;
    }
    // From here the new buffer owns the bytes, so neither this function nor its callers may free
    // them.
    SetReal(result, Buffer_CreateStandard(bytes, length, true));
}

void F_BufferCompress(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    // Uses the plain lookup, so a bad handle is reported under this built-in's own name instead of
    // with the shared handle error.
    IBuffer* buffer = Buffer_Get(QBGI32(args, 0));
    if (buffer == nullptr) {
        Error_Report("Error in buffer_compress(): Illegal Buffer Index", false);
        return;
    }
    // Starting at 0 means that a call which sets no length is treated as a failure by
    // StoreCompressed.
    int64_t length = 0;
    uint8_t* bytes = buffer->Compress(QBGI32(args, 1), QBGI32(args, 2), &length);
    StoreCompressed(result, bytes, length);
}

void F_BufferDecompress(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, -1.0);
    IBuffer* buffer = Buffer_Get(QBGI32(args, 0));
    if (buffer == nullptr) {
        Error_Report("Error in buffer_decompress(): Illegal Buffer Index", false);
        return;
    }
    int64_t length = 0;
    uint8_t* bytes = buffer->Decompress(&length);
    StoreCompressed(result, bytes, length);
}

// Each row gives the script name, the function and its argument count. The functions ignore the
// count they are passed and index args directly, so the number here must be the highest index read
// plus one: buffer_fill reads args[4] and needs 5.
constexpr BuiltinSpec kHandleBuiltins[] = {
    {"buffer_create", F_BufferCreate, 3},
    {"buffer_delete", F_BufferDelete, 1},
    {"buffer_write", F_BufferWrite, 3},
    {"buffer_read", F_BufferRead, 2},
    {"buffer_poke", F_BufferPoke, 4},
    {"buffer_peek", F_BufferPeek, 3},
    {"buffer_seek", F_BufferSeek, 3},
    {"buffer_tell", F_BufferTell, 1},
    {"buffer_get_size", F_BufferGetSize, 1},
    {"buffer_get_type", F_BufferGetType, 1},
    {"buffer_get_alignment", F_BufferGetAlignment, 1},
    {"buffer_exists", F_BufferExists, 1},
    {"buffer_get_address", F_BufferGetAddress, 1},
    {"buffer_sizeof", F_BufferSizeof, 1},
    {"buffer_resize", F_BufferResize, 2},
    {"buffer_fill", F_BufferFill, 5},
    {"buffer_copy", F_BufferCopy, 5},
    {"buffer_save", F_BufferSave, 2},
    {"buffer_save_ext", F_BufferSaveExt, 4},
    {"buffer_load", F_BufferLoad, 1},
    {"buffer_load_ext", F_BufferLoadExt, 3},
    {"buffer_load_partial", F_BufferLoadPartial, 5},
    {"buffer_md5", F_BufferMd5, 3},
    {"buffer_sha1", F_BufferSha1, 3},
    {"buffer_base64_encode", F_BufferBase64Encode, 3},
    {"buffer_base64_decode", F_BufferBase64Decode, 1},
    {"buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3},
    {"buffer_compress", F_BufferCompress, 3},
    {"buffer_decompress", F_BufferDecompress, 1},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run and callers need not
// copy it.
std::span<const BuiltinSpec> BufferHandleBuiltins() { return kHandleBuiltins; }
