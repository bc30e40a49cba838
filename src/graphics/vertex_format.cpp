/*
 * Collects vertex elements one at a time into a format and keeps the ended ones in a table by id.
 * One format is under construction at a time: a begin opens it, each add appends an element at the
 * current stride, and the end numbers it, derives the device's input elements and the built-in
 * shaders' layout, and moves it into the table. Lookups, deletion and shut-down share that table
 * and its one-entry cache, so whatever removes a format must also clear the cache.
 */
#include "graphics/vertex_format.h"

#include <memory>
#include <unordered_map>

#include "core/resource_hold.h"
#include "graphics/batcher.h"

namespace {

struct FormatTable {
    std::unordered_map<int32_t, std::unique_ptr<VertexFormat>> formats;
    // Borrowed from formats, or null. It must never outlive the entry it points to.
    VertexFormat* lastFound = nullptr;
    std::unique_ptr<VertexFormat> building;
    uint32_t nextBit = 0;  // 0 when idle, and after 32 elements
    // Not reset by VertexFormat_FreeAll, so ids stay unique across a shut-down too.
    int32_t endedCount = 0;
};
FormatTable table;

// Attribute locations of the built-in shaders.
enum : int { kAttributePosition = 0, kAttributeColour = 1, kAttributeTexCoord = 2, kAttributeNormal = 3 };

// The built-in shaders read the first position (two or three floats), colour, texture coordinate pair and normal.
gl::VertexLayout LayoutOf(const VertexFormat& format) {
    gl::VertexLayout layout = {};
    layout.stride = format.stride;
    // The first matching element wins: a location whose component count is no longer zero is
    // taken. With a 2D position, a colour and a texture pair, the offsets are 0, 8 and 12 and the
    // stride is 20.
    auto take = [&layout](int location, int32_t components, bool bytes, int32_t offset) {
        gl::VertexAttribute& a = layout.attributes[location];
        if (a.components != 0) return;
        a = {components, bytes, static_cast<uint32_t>(offset)};
    };
    for (const VertexFormatElement& e : format.elements) {
        if (e.usage == kUsagePosition && (e.type == kVertexFloat2 || e.type == kVertexFloat3)) {
            // The type doubles as the component count, since kVertexFloat2 is 2 and kVertexFloat3
            // is 3.
            take(kAttributePosition, e.type, false, e.offset);
        } else if (e.usage == kUsageColour && e.type == kVertexColour) {
            take(kAttributeColour, 4, true, e.offset);
        } else if (e.usage == kUsageTexCoord && e.type == kVertexFloat2) {
            take(kAttributeTexCoord, 2, false, e.offset);
        } else if (e.usage == kUsageNormal && e.type == kVertexFloat3) {
            take(kAttributeNormal, 3, false, e.offset);
        }
    }
    return layout;
}

void BuildInputElements(VertexFormat& format) {
    format.inputElements.clear();
    for (size_t i = 0; i < format.elements.size(); ++i) {
        const VertexFormatElement& e = format.elements[i];
        int32_t semanticIndex = 0;
        // Counts earlier elements of the same usage, so three texture coordinates get indices 0, 1
        // and 2, whatever stands between them.
        for (size_t j = 0; j < i; ++j) semanticIndex += format.elements[j].usage == e.usage ? 1 : 0;
        format.inputElements.push_back({e.usage, semanticIndex, e.type, e.offset});
    }
    format.layout = LayoutOf(format);
}

}  // namespace

int32_t VertexElement_Size(int32_t type) {
    switch (type) {
        case kVertexFloat1: return 4;
        case kVertexFloat2: return 8;
        case kVertexFloat3: return 12;
        case kVertexFloat4: return 16;
        // Colour and UByte4 take this branch: four bytes packed into one 32-bit unit.
        default: return 4;
    }
}

const char* VertexUsage_SemanticName(int32_t usage) {
    static const char* const names[] = {"INVALID",  "POSITION", "COLOR",      "NORMAL",    "TEXCOORD",
                                        "BLENDWEIGHT", "BLENDINDICES", "PSIZE", "TANGENT", "BINORMAL",
                                        "TESSFACTOR", "POSITIONT", "FOG",     "DEPTH",     "SAMPLE"};
    return usage >= 1 && usage <= kUsageSample ? names[usage] : names[0];
}

VertexFormat* VertexFormat_Find(int32_t id) {
    if (table.lastFound != nullptr && table.lastFound->id == id) return table.lastFound;
    auto found = table.formats.find(id);
    // A miss stores null, so only hits are cached and an id added later is still found.
    table.lastFound = found != table.formats.end() ? found->second.get() : nullptr;
    return table.lastFound;
}

bool VertexFormat_Begin() {
    if (table.building != nullptr) return false;
    // The value-initialisation zeroes stride and both masks, which VertexFormat_Add then
    // accumulates into.
    table.building = std::make_unique<VertexFormat>();
    table.building->id = -1;
    table.nextBit = 1;
    return true;
}

VertexFormatAdd VertexFormat_Add(int32_t type, int32_t usage) {
    if (table.building == nullptr) return VertexFormatAdd::NotBuilding;
    if (table.nextBit == 0) return VertexFormatAdd::Full;
    VertexFormat& format = *table.building;
    // Done before the element is stored, so the usage mask and the semantic indices count blend
    // data as texture coordinates.
    if (usage == kUsageBlendWeight || usage == kUsageBlendIndices) usage = kUsageTexCoord;
    format.elements.push_back({format.stride, type, usage, table.nextBit});
    format.stride += VertexElement_Size(type);
    format.elementMask |= table.nextBit;
    format.usageMask |= 1u << usage;
    // After the 32nd element the bit is shifted out of the 32-bit word and leaves 0, which the
    // check above reads as full.
    table.nextBit <<= 1;
    return VertexFormatAdd::Added;
}

int32_t VertexFormat_End() {
    if (table.building == nullptr) return -1;
    std::unique_ptr<VertexFormat> format = std::move(table.building);
    table.nextBit = 0;
    // The first ended format gets 0x1000000, the next 0x1000001.
    format->id = kUserVertexFormatBit | table.endedCount++;
    BuildInputElements(*format);
    const int32_t id = format->id;
    table.formats[id] = std::move(format);
    return id;
}

void VertexFormat_Delete(int32_t id) {
    GR_Batch_Flush();
    auto found = table.formats.find(id);
    if (found == table.formats.end()) return;
    if (table.lastFound == found->second.get()) table.lastFound = nullptr;
    // Ownership passes to the retire call; without the release, the erase below would destroy the
    // format as well.
    Resource_RetireDeleted(found->second.release());
    table.formats.erase(found);
}

void VertexFormat_FreeAll() {
    GR_Batch_Flush();
    for (auto& [id, format] : table.formats) Resource_RetireDeleted(format.release());
    table.formats.clear();
    table.lastFound = nullptr;
    table.building.reset();
    table.nextBit = 0;
}
