/*
 * Keeps the table that turns small integer ids into texture slots, and a second numbering that
 * lets a page entry be passed around as a plain number. Creation functions make a texture object,
 * claim the lowest free slot for it and store the image's size with the scales that turn pixels
 * into texture coordinates; drawing code looks the slot up again by id. A slot owns its object:
 * freeing the id deletes the object and leaves the slot for reuse. An id kept after that may
 * therefore come to name another texture.
 */
#include "graphics/texture_slots.h"

#include <unordered_map>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/render_targets.h"
#include "graphics/surface.h"
#include "graphics/texture_object.h"

int32_t GR_WhiteTexture = -1;

namespace {

// Never destroyed: a program ended without its shut-down (std::exit from game code) leaves slots in use, and what
// still refers to them at exit must find the table, not freed memory. Every shut-down empties it with
// GR_Texture_FreeAll.
std::vector<TextureSlot*>& slots = *new std::vector<TextureSlot*>();
// Read when a render target is created, so a change affects later targets only.
bool surfaceDepth = true;

// Handles start above every possible slot id, so that a number tells a slot from an entry.
constexpr double kHandleBase = 1048576.0;
// A handle is a position in this list, so places are set to null but never removed.
std::vector<const TexturePageEntry*> handleEntries;
std::unordered_map<const TexturePageEntry*, uint32_t> handleIndex;

// Finding a slot does not reserve it; setting inUse does. The reference stays valid when the table
// grows, because the table holds pointers to slots.
TextureSlot& NewSlot(int32_t& id) {
    id = GR_Texture_FindFreeSlot();
    TextureSlot& slot = *slots[static_cast<size_t>(id)];
    slot = TextureSlot{};
    slot.inUse = true;
    return slot;
}

// The size is the image's, the scales come from the texture, which may be larger: an image 300
// wide in a texture of 512 gets uScale 1/512.
void SetSlotSize(TextureSlot& slot, int32_t imageWidth, int32_t imageHeight, int32_t textureWidth,
                 int32_t textureHeight) {
    slot.width = static_cast<int16_t>(imageWidth);
    slot.height = static_cast<int16_t>(imageHeight);
    slot.uScale = textureWidth > 0 ? 1.0f / static_cast<float>(textureWidth) : 0.0f;
    slot.vScale = textureHeight > 0 ? 1.0f / static_cast<float>(textureHeight) : 0.0f;
}

}  // namespace

void GR_CreateWhiteTexture() {
    // An id of 0 or more means the texture exists, so repeated calls do nothing.
    if (GR_WhiteTexture >= 0) return;
    const uint32_t white = 0xFFFFFFFFu;
    GR_WhiteTexture = GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&white), 4);
}

void GR_FreeWhiteTexture() {
    if (GR_WhiteTexture >= 0) GR_Texture_Free(GR_WhiteTexture);
    GR_WhiteTexture = -1;
}

int32_t GR_Texture_FindFreeSlot() {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]->inUse) return static_cast<int32_t>(i);
    }
    slots.push_back(new TextureSlot{});
    return static_cast<int32_t>(slots.size() - 1);
}

// An id is returned even when the data is refused. Its slot is then in use with a null texture, so
// callers must check the object, not the id.
int32_t GR_Texture_CreateFromData(const uint8_t* data, uint32_t length, bool scalingAllowed) {
    TextureDescription description;
    TextureObject* object = GR_Texture_CreateObject(data, length, &description, scalingAllowed);
    int32_t id;
    TextureSlot& slot = NewSlot(id);
    slot.texture = object;
    if (object != nullptr) {
        object->slotId = id;
        SetSlotSize(slot, object->width, object->height, object->width, object->height);
    }
    return id;
}

int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t length) {
    // A length of exactly four bytes per pixel marks plain pixels: 300 x 200 needs 240000. With
    // other lengths the data is read as an image file and the given sides are ignored. The product
    // is taken in 64 bits so that it cannot wrap to a false match.
    if (static_cast<uint64_t>(length) == static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4) {
        TextureDescription description;
        TextureObject* object = TextureObject_CreateFromPixels(data, width, height, &description);
        int32_t id;
        TextureSlot& slot = NewSlot(id);
        slot.texture = object;
        object->slotId = id;
        SetSlotSize(slot, width, height, object->width, object->height);
        return id;
    }
    int32_t id = GR_Texture_CreateFromData(data, length, true);
    TextureSlot& slot = *slots[static_cast<size_t>(id)];
    if (slot.texture != nullptr) {
        SetSlotSize(slot, slot.texture->width, slot.texture->height, slot.texture->width, slot.texture->height);
    }
    return id;
}

int32_t GR_Texture_CreateFromAlpha(int32_t width, int32_t height, const uint8_t* alpha) {
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* pixels = static_cast<uint32_t*>(MemAlloc(static_cast<uint32_t>(count * 4 + 4), false));
    // White everywhere, with the given byte as alpha: 0x40 becomes 0x40FFFFFF.
    for (size_t i = 0; i < count; ++i) pixels[i] = 0x00FFFFFFu | (static_cast<uint32_t>(alpha[i]) << 24);
    TextureObject* object = TextureObject_Create(width, height, 0, 0, kTextureFormatRGBA8);
    int32_t id;
    TextureSlot& slot = NewSlot(id);
    slot.texture = object;
    object->slotId = id;
    SetSlotSize(slot, width, height, object->width, object->height);
    bool copied = TextureObject_SetPixels(object, width, height, reinterpret_cast<const uint8_t*>(pixels));
    MemoryManager::Free(pixels);
    // The slot was claimed before the copy, so a failure must give back both slot and object.
    if (!copied) {
        GR_Texture_Free(id);
        return -1;
    }
    return id;
}

int32_t GR_Texture_Create(int32_t width, int32_t height, bool isTarget, bool, int32_t formatKind) {
    int32_t format = formatKind == 1 ? 12 : formatKind == 2 ? 13 : kTextureFormatRGBA8;
    // Depth is requested only for render targets, and only while surface depth is allowed.
    uint32_t flags = isTarget ? (kTC_RenderTarget | (surfaceDepth ? static_cast<uint32_t>(kTC_Depth) : 0u)) : 0u;
    TextureObject* object = TextureObject_Create(width, height, 0, flags, format);
    int32_t id;
    TextureSlot& slot = NewSlot(id);
    slot.texture = object;
    object->slotId = id;
    SetSlotSize(slot, width, height, object->width, object->height);
    return id;
}

int32_t GR_Texture_AddFromObject(TextureObject* object, int32_t width, int32_t height) {
    int32_t id;
    TextureSlot& slot = NewSlot(id);
    slot.texture = object;
    if (object != nullptr) {
        object->slotId = id;
        SetSlotSize(slot, width, height, object->width, object->height);
    }
    return id;
}

bool GR_Texture_Exists(int32_t id) { return GR_Texture_GetSlot(id) != nullptr; }

// Accepts an entry's handle or a plain slot id and returns -1 for everything else, such as 3.5 or
// a free slot. The range is tested before the cast, which is undefined for values that do not fit.
int32_t GR_Texture_SlotOfArgument(double value) {
    int32_t slot = -1;
    if (const TexturePageEntry* entry = TPE_FromHandle(value); entry != nullptr) {
        slot = entry->texture;
    } else if (value >= 0.0 && value <= 2147483647.0 && value == static_cast<double>(static_cast<int32_t>(value))) {
        slot = static_cast<int32_t>(value);
    }
    return GR_Texture_Exists(slot) ? slot : -1;
}

TextureSlot* GR_Texture_GetSlot(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= slots.size() || !slots[static_cast<size_t>(id)]->inUse) return nullptr;
    return slots[static_cast<size_t>(id)];
}

TextureObject* GR_Texture_GetObject(int32_t id) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    return slot != nullptr ? slot->texture : nullptr;
}

float GR_Texture_GetWidthUV(int32_t id) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    return slot != nullptr ? static_cast<float>(slot->width) * slot->uScale : 1.0f;
}

float GR_Texture_GetHeightUV(int32_t id) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    return slot != nullptr ? static_cast<float>(slot->height) * slot->vScale : 1.0f;
}

// Does nothing for an id that is out of range or already free, so freeing twice in a row is
// harmless.
void GR_Texture_Free(int32_t id) {
    TextureSlot* slot = GR_Texture_GetSlot(id);
    if (slot == nullptr) return;
    GR_Texture_DeleteObject(slot->texture);
    slot->texture = nullptr;
    slot->inUse = false;
}

TextureSlot* GR_Texture_Preload(int32_t id) { return GR_Texture_GetSlot(id); }

TextureSlot* GR_Texture_SetPriority(int32_t id, float) { return GR_Texture_GetSlot(id); }

// Releases only the device halves; objects, slots and ids remain. Unless all is set, objects
// flagged to be kept are passed over.
void GR_Texture_FlushAll(bool all) {
    for (TextureObject* object = GR_Texture_FirstObject(); object != nullptr; object = object->next) {
        if (all || !(object->flags & kTO_Keep)) GR_Texture_ReleaseDevice(object);
    }
}

// Deletes the slots but, unlike GR_Texture_FreeAll, not the texture objects they point to.
void GR_Texture_FreeTable() {
    for (TextureSlot* slot : slots) delete slot;
    slots.clear();
    GR_WhiteTexture = -1;
}

void GR_Texture_FreeAll() {
    for (TextureSlot* slot : slots) {
        if (slot->inUse) GR_Texture_DeleteObject(slot->texture);
        delete slot;
    }
    slots.clear();
    GR_WhiteTexture = -1;
    Surface_HashClear();
}

void GR_Texture_SetSurfaceDepth(bool allowed) { surfaceDepth = allowed; }
bool GR_Texture_GetSurfaceDepth() { return surfaceDepth; }

// The same entry gets the same number until it is forgotten: the first entry is 1048576, the next
// 1048577. A null entry gives -1, which TPE_FromHandle turns back into null.
double TPE_ToHandle(const TexturePageEntry* entry) {
    if (entry == nullptr) return -1.0;
    auto found = handleIndex.find(entry);
    uint32_t index;
    if (found != handleIndex.end()) {
        index = found->second;
    } else {
        index = static_cast<uint32_t>(handleEntries.size());
        handleEntries.push_back(entry);
        handleIndex.emplace(entry, index);
    }
    return kHandleBase + static_cast<double>(index);
}

void TPE_ForgetHandle(const TexturePageEntry* entry) {
    auto found = handleIndex.find(entry);
    if (found == handleIndex.end()) return;
    // Emptying the place keeps the other handles correct and makes the old one yield null. The
    // place is not reused, so an entry registered again gets a new number.
    handleEntries[found->second] = nullptr;
    handleIndex.erase(found);
}

const TexturePageEntry* TPE_FromHandle(double handle) {
    // Written as a negation so that NaN is refused too.
    if (!(handle >= kHandleBase)) return nullptr;
    double index = handle - kHandleBase;
    // The upper limit is tested first, so the cast that checks for a fraction sees only values
    // that fit.
    if (index >= static_cast<double>(handleEntries.size()) || index != static_cast<double>(static_cast<size_t>(index))) {
        return nullptr;
    }
    return handleEntries[static_cast<size_t>(index)];
}
