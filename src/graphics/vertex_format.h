// User vertex formats: game code declares a vertex as a list of typed elements, each with a usage; the ended format
// gets an id with the 0x1000000 bit (which tells it from the built-in formats, whose ids are their strides) and
// lives until it is deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/gl/gl_shaders.h"

constexpr int32_t kUserVertexFormatBit = 0x1000000;
constexpr int32_t kVertexFormatMaxElements = 32;

enum VertexElementType : int32_t {
    kVertexFloat1 = 1,
    kVertexFloat2 = 2,
    kVertexFloat3 = 3,
    kVertexFloat4 = 4,
    kVertexColour = 5,
    kVertexUByte4 = 6,
};

// Usages 1 to 14; a format stores 5 and 6 (blend weight and indices) as texture coordinates.
enum VertexUsage : int32_t {
    kUsagePosition = 1,
    kUsageColour = 2,
    kUsageNormal = 3,
    kUsageTexCoord = 4,
    kUsageBlendWeight = 5,
    kUsageBlendIndices = 6,
    kUsageSample = 14,
};

struct VertexFormatElement {
    int32_t offset;  // bytes from the start of the vertex, no alignment
    int32_t type;
    int32_t usage;
    uint32_t bit;  // 1 << the element's index
};

// One element as the device sees it: its usage, the count of earlier elements of the same usage, type and offset.
struct VertexInputElement {
    int32_t usage;
    int32_t semanticIndex;
    int32_t type;
    int32_t offset;
};

struct VertexFormat {
    int32_t id;
    std::vector<VertexFormatElement> elements;
    std::vector<VertexInputElement> inputElements;  // built when the format is ended
    uint32_t elementMask;
    int32_t stride;
    uint32_t usageMask;  // OR of 1 << usage
    gl::VertexLayout layout;  // what the built-in shaders read of it
};

int32_t VertexElement_Size(int32_t type);
// "POSITION" .. "SAMPLE" for usages 1 to 14, "INVALID" otherwise.
const char* VertexUsage_SemanticName(int32_t usage);

// The format of an id, or null; repeated lookups of one id are answered from a one-entry cache.
VertexFormat* VertexFormat_Find(int32_t id);

// The format builder. Begin answers false while another format is being built. Add answers NotBuilding or Full
// (32 elements already) without adding; End answers the new id, or -1 when nothing is being built.
enum class VertexFormatAdd { Added, NotBuilding, Full };
bool VertexFormat_Begin();
VertexFormatAdd VertexFormat_Add(int32_t type, int32_t usage);
int32_t VertexFormat_End();
// Flushes the batch, then forgets the format and retires it (core/resource_hold.h); an unknown id does nothing.
// Its number is not used again.
void VertexFormat_Delete(int32_t id);
// Shut-down: every format (and the one being built) is freed after a batch flush.
void VertexFormat_FreeAll();
