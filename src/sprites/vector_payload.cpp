/*
 * Turns the bytes of a vector payload into a VectorPayload in one forward pass, and answers
 * questions about the result: gradient colours, styles by id, matrices. One cursor carries the
 * position and the error through the helper readers, which run in stored order: head and blob,
 * styles with their fills and meshes, then frames and mask runs. The order matters beyond the
 * layout: meshes are checked against fills already read, bitmap fills look among earlier styles,
 * and objects are checked against the finished style list. The version from the head decides which
 * fields exist.
 */
#include "sprites/vector_payload.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kLongHeadBit = 0x80000000u;
constexpr uint32_t kShortHeadVersion = 4;
constexpr uint32_t kFirstVersionWithFillFringes = 5;
constexpr uint32_t kFirstVersionWithLineFringes = 6;
constexpr uint32_t kFirstVersionWithIds = 8;
constexpr size_t kObjectWords = 25;

// A bounded reader of little-endian words. The first failure is kept as the error; later reads fail at once.
class PayloadCursor {
public:
    // error must outlive the cursor; the first failure writes it, and it is left as it was when
    // the reads succeed.
    PayloadCursor(const uint8_t* data, size_t size, std::string& error)
        : m_data(data), m_size(size), m_error(error) {}

    bool Failed() const { return m_failed; }
    size_t Left() const { return m_size - m_at; }

    // Keeps "what: text (at byte n of size)" as the error; always false.
    bool Fail(const char* what, const char* format, long long a = 0, long long b = 0) {
        if (m_failed) return false;
        char text[200];
        std::snprintf(text, sizeof text, format, a, b);
        m_error = std::string(what) + ": " + text + " (at byte " + std::to_string(m_at) + " of " +
                  std::to_string(m_size) + ")";
        m_failed = true;
        return false;
    }
    // out is 0 when the read fails.
    bool U32(uint32_t& out, const char* what) {
        out = 0;
        if (m_failed) return false;
        if (Left() < 4) return Fail(what, "the payload ends here");
        std::memcpy(&out, m_data + m_at, 4);
        m_at += 4;
        return true;
    }
    bool I32(int32_t& out, const char* what) {
        uint32_t word = 0;
        if (!U32(word, what)) return false;
        out = static_cast<int32_t>(word);
        return true;
    }
    bool F32(float& out, const char* what) {
        uint32_t word = 0;
        if (!U32(word, what)) return false;
        out = std::bit_cast<float>(word);
        return true;
    }
    // A count of items of itemBytes each that must fit in what is left.
    bool Count(uint32_t& out, size_t itemBytes, const char* what) {
        if (!U32(out, what)) return false;
        // Widened before the product: 0x7FFFFFFF items of 8 bytes are 17179869176 bytes, which
        // would wrap in 32 bits. Passing this check bounds what callers then resize for.
        if (static_cast<long long>(out) * itemBytes > Left()) {
            return Fail(what, "a count of %lld does not fit in the %lld bytes left", out, Left());
        }
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out, size_t length, const char* what) {
        if (m_failed) return false;
        if (length > Left()) return Fail(what, "%lld bytes do not fit in the %lld bytes left", length, Left());
        out.assign(m_data + m_at, m_data + m_at + length);
        m_at += length;
        return true;
    }
    bool Skip(size_t length, const char* what) {
        if (m_failed) return false;
        if (length > Left()) return Fail(what, "%lld bytes do not fit in the %lld bytes left", length, Left());
        m_at += length;
        return true;
    }
    // Padding to the next multiple of 4 counted from start.
    bool PadFrom(size_t start, const char* what) { return Skip((4 - (m_at - start) % 4) % 4, what); }
    size_t Position() const { return m_at; }

    // count floats.
    bool Floats(std::vector<float>& out, size_t count, const char* what) {
        if (m_failed) return false;
        if (count * 4 > Left()) return Fail(what, "%lld floats do not fit in the %lld bytes left", count, Left());
        out.resize(count);
        // An empty vector may give a null pointer, which memcpy must not get even for 0 bytes.
        if (count != 0) std::memcpy(out.data(), m_data + m_at, count * 4);
        m_at += count * 4;
        return true;
    }
    // count 16-bit values, each stored in its own word.
    bool Shorts(std::vector<uint16_t>& out, size_t count, const char* what) {
        if (m_failed) return false;
        if (count * 4 > Left()) return Fail(what, "%lld indices do not fit in the %lld bytes left", count, Left());
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            uint32_t word;
            std::memcpy(&word, m_data + m_at + i * 4, 4);
            out[i] = static_cast<uint16_t>(word);
        }
        m_at += count * 4;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    std::string& m_error;
    bool m_failed = false;
};

// Nine values are read so that the cursor ends after the whole stored matrix, but
// Vector_MatrixFrom3x3 uses just the first six.
bool ReadMatrix(PayloadCursor& in, Matrix4x4& out, const char* what) {
    float values[9];
    for (float& v : values) {
        if (!in.F32(v, what)) return false;
    }
    out = Vector_MatrixFrom3x3(values);
    return true;
}

// Reads one fill according to its type word. earlier holds the styles completed so far, so a
// bitmap fill can only be tied to a style stored before its shape.
bool ReadFill(PayloadCursor& in, uint32_t version, const std::vector<VectorStyle>& earlier, VectorFill& fill) {
    if (!in.I32(fill.type, "fill style")) return false;
    switch (fill.type) {
        case eVectorFill_Solid: return in.U32(fill.colour, "solid fill");
        case eVectorFill_Gradient: {
            if (!in.I32(fill.gradientKind, "gradient fill")) return false;
            if (version >= kFirstVersionWithIds && !in.I32(fill.id, "gradient fill")) return false;
            if (!ReadMatrix(in, fill.matrix, "gradient matrix")) return false;
            uint32_t count;
            // An entry is two words, ratio and colour. Neither the order nor the range of the
            // ratios is checked here.
            if (!in.Count(count, 8, "gradient entries")) return false;
            fill.entries.resize(count);
            for (VectorGradientEntry& entry : fill.entries) {
                if (!in.I32(entry.ratio, "gradient entry") || !in.U32(entry.colour, "gradient entry")) return false;
            }
            return true;
        }
        case eVectorFill_Bitmap: {
            if (!in.I32(fill.bitmapKind, "bitmap fill") || !in.I32(fill.bitmapId, "bitmap fill")) return false;
            if (!ReadMatrix(in, fill.matrix, "bitmap matrix")) return false;
            // The first match wins when ids repeat. No match is not an error: bitmapStyle stays
            // -1.
            for (size_t i = 0; i < earlier.size(); ++i) {
                if (earlier[i].type == eVectorStyle_Bitmap && earlier[i].id == fill.bitmapId) {
                    fill.bitmapStyle = static_cast<int32_t>(i);
                    break;
                }
            }
            return true;
        }
        // Another type takes no words after its type word, so the next item is read right behind
        // it.
        default: return true;
    }
}

// Every index of the list must name one of count items.
bool IndicesWithin(PayloadCursor& in, const std::vector<uint16_t>& indices, size_t stride, size_t slot, size_t count,
                   const char* what) {
    // slot and stride pick one member of each group: with stride 2, slot 0 checks the points of
    // fringe pairs and slot 1 their offsets. An empty list passes.
    for (size_t i = slot; i < indices.size(); i += stride) {
        if (indices[i] >= count) return in.Fail(what, "index %lld names no item of %lld", indices[i], count);
    }
    return true;
}

// Reads all counts first, then the lists in stored order, and checks the indices last, when the
// sizes of the lists they point into are known. secondList is kept without an index check.
bool ReadMesh(PayloadCursor& in, uint32_t version, const VectorSubshape& subshape, VectorMesh& mesh) {
    int32_t words[8];
    for (int32_t& w : words) {
        if (!in.I32(w, "mesh header")) return false;
    }
    mesh.word9 = words[0];
    mesh.fillStyle = words[1];
    mesh.lineStyle = words[2];
    // Counts a version does not store stay 0, so their list reads take no bytes: version 5 has
    // two, for fill edges and offsets, and from 6 two more follow for lines.
    uint32_t fringeCounts[4] = {};
    const uint32_t fringeWords = version >= kFirstVersionWithLineFringes   ? 4
                                 : version >= kFirstVersionWithFillFringes ? 2
                                                                           : 0;
    for (uint32_t i = 0; i < fringeWords; ++i) {
        if (!in.U32(fringeCounts[i], "mesh header")) return false;
    }
    const auto count = [&](int32_t word) { return static_cast<size_t>(static_cast<uint32_t>(word)); };
    if (!in.Floats(mesh.fillPoints, count(words[3]) * 2, "fill points") ||
        !in.Shorts(mesh.secondList, count(words[4]) * 2, "second point list") ||
        !in.Shorts(mesh.fillTriangles, count(words[5]) * 3, "fill triangles") ||
        !in.Floats(mesh.linePoints, count(words[6]) * 2, "line points") ||
        !in.Shorts(mesh.lineTriangles, count(words[7]) * 3, "line triangles") ||
        !in.Shorts(mesh.fillFringeEdges, static_cast<size_t>(fringeCounts[0]) * 2, "fill fringe edges") ||
        !in.Floats(mesh.fillFringeOffsets, static_cast<size_t>(fringeCounts[1]) * 2, "fill fringe offsets") ||
        !in.Shorts(mesh.lineFringeEdges, static_cast<size_t>(fringeCounts[2]) * 2, "line fringe edges") ||
        !in.Floats(mesh.lineFringeOffsets, static_cast<size_t>(fringeCounts[3]) * 2, "line fringe offsets")) {
        return false;
    }
    // Negative means no fill and passes; with 1 fill, 0 is accepted and 1 refused. The line style
    // below follows the same rule.
    if (mesh.fillStyle >= static_cast<int32_t>(subshape.fills.size())) {
        return in.Fail("mesh", "it names fill style %lld of %lld", static_cast<long long>(mesh.fillStyle),
                       subshape.fills.size());
    }
    if (mesh.lineStyle >= static_cast<int32_t>(subshape.lineColours.size())) {
        return in.Fail("mesh", "it names line style %lld of %lld", static_cast<long long>(mesh.lineStyle),
                       subshape.lineColours.size());
    }
    return IndicesWithin(in, mesh.fillTriangles, 1, 0, mesh.FillPointCount(), "fill triangle") &&
           IndicesWithin(in, mesh.lineTriangles, 1, 0, mesh.LinePointCount(), "line triangle") &&
           IndicesWithin(in, mesh.fillFringeEdges, 2, 0, mesh.FillPointCount(), "fill fringe edge") &&
           IndicesWithin(in, mesh.fillFringeEdges, 2, 1, mesh.fillFringeOffsets.size() / 2, "fill fringe edge") &&
           IndicesWithin(in, mesh.lineFringeEdges, 2, 0, mesh.LinePointCount(), "line fringe edge") &&
           IndicesWithin(in, mesh.lineFringeEdges, 2, 1, mesh.lineFringeOffsets.size() / 2, "line fringe edge");
}

bool ReadShape(PayloadCursor& in, uint32_t version, const std::vector<VectorStyle>& earlier, VectorStyle& style) {
    for (int32_t& h : style.header) {
        if (!in.I32(h, "shape header")) return false;
    }
    uint32_t subshapes;
    // The smallest subshape is its three counts.
    if (!in.Count(subshapes, 12, "subshape count")) return false;
    style.subshapes.resize(subshapes);
    for (VectorSubshape& subshape : style.subshapes) {
        uint32_t fills, lines, meshes;
        // Smallest stored sizes: a fill may be just its type word, a line colour is one word, a
        // mesh has at least 8 header words.
        if (!in.Count(fills, 4, "fill style count") || !in.Count(lines, 4, "line style count") ||
            !in.Count(meshes, 32, "mesh count")) {
            return false;
        }
        subshape.fills.resize(fills);
        for (VectorFill& fill : subshape.fills) {
            if (!ReadFill(in, version, earlier, fill)) return false;
        }
        subshape.lineColours.resize(lines);
        for (uint32_t& colour : subshape.lineColours) {
            if (!in.U32(colour, "line colour")) return false;
        }
        subshape.meshes.resize(meshes);
        for (VectorMesh& mesh : subshape.meshes) {
            if (!ReadMesh(in, version, subshape, mesh)) return false;
        }
    }
    return true;
}

// Reads kind, width and height, then where the picture is: one page entry word from version 8, or
// three blocks of bytes before it.
bool ReadBitmap(PayloadCursor& in, uint32_t version, VectorStyle& style) {
    if (!in.I32(style.bitmapKind, "bitmap style") || !in.I32(style.bitmapWidth, "bitmap style") ||
        !in.I32(style.bitmapHeight, "bitmap style")) {
        return false;
    }
    if (version >= kFirstVersionWithIds) return in.I32(style.pageEntry, "bitmap style");
    uint32_t sizes[3];
    for (uint32_t& s : sizes) {
        if (!in.U32(s, "bitmap block sizes")) return false;
    }
    // The blocks lie end to end and only their sum is padded: 3 + 1 + 1 bytes are 5, so 3 bytes
    // are skipped; 3 + 0 + 1 need none.
    const size_t start = in.Position();
    for (int i = 0; i < 3; ++i) {
        if (!in.Bytes(style.blocks[i], sizes[i], "bitmap block")) return false;
    }
    return in.PadFrom(start, "bitmap block padding");
}

// Reads the list header, the frames with their objects, and the run bytes of the masks, which stay
// undecoded. out.styles must be complete, as objects name styles by index, not by id.
bool ReadFrames(PayloadCursor& in, VectorPayload& out) {
    uint32_t frames;
    // 20 bytes are the object count and four bounds that open each frame.
    if (!in.I32(out.frameValue, "frame list") || !in.Count(frames, 20, "frame count")) return false;
    for (float& b : out.bounds) {
        if (!in.F32(b, "frame list bounds")) return false;
    }
    uint32_t masks;
    if (!in.Count(masks, 4, "mask count") || !in.I32(out.maskWidth, "mask width") ||
        !in.I32(out.maskHeight, "mask height")) {
        return false;
    }
    if (masks > 0 && (out.maskWidth <= 0 || out.maskHeight <= 0)) {
        return in.Fail("mask size", "masks of %lld x %lld pixels", static_cast<long long>(out.maskWidth),
                       static_cast<long long>(out.maskHeight));
    }
    out.frames.resize(frames);
    for (VectorFrame& frame : out.frames) {
        uint32_t objects;
        if (!in.Count(objects, 4, "object count")) return false;
        for (float& b : frame.bounds) {
            if (!in.F32(b, "frame bounds")) return false;
        }
        // The count check above allowed only 4 bytes an object; this one uses all 25 words: 12
        // integers, 4 bounds and 9 matrix values. After it the reads in the loop below, whose
        // results are not looked at, cannot run out of bytes.
        if (static_cast<long long>(objects) * kObjectWords * 4 > in.Left()) {
            return in.Fail("objects", "%lld objects do not fit in the %lld bytes left", objects, in.Left());
        }
        frame.objects.resize(objects);
        for (VectorObject& object : frame.objects) {
            int32_t words[12];
            for (int32_t& w : words) in.I32(w, "object");
            object.drawn = words[0] != 0;
            object.style = words[1];
            object.depth = words[2];
            object.clipDepth = words[3];
            std::copy(words + 4, words + 8, object.multipliers);
            std::copy(words + 8, words + 12, object.offsets);
            for (float& b : object.bounds) in.F32(b, "object");
            if (!ReadMatrix(in, object.matrix, "object matrix")) return false;
            // An object must name a style, so unlike a mesh's fill style a negative index fails
            // here.
            if (object.style < 0 || object.style >= static_cast<int32_t>(out.styles.size())) {
                return in.Fail("object", "it names style %lld of %lld", static_cast<long long>(object.style),
                               out.styles.size());
            }
        }
    }
    out.maskRuns.resize(masks);
    for (std::vector<uint8_t>& runs : out.maskRuns) {
        uint32_t length;
        if (!in.U32(length, "mask length")) return false;
        const size_t start = in.Position();
        if (!in.Bytes(runs, length, "mask runs") || !in.PadFrom(start, "mask padding")) return false;
    }
    return true;
}

}  // namespace

// out is reset first, so nothing of an earlier read remains; after a failure it holds the parts
// read up to then. Bytes after the last mask are not looked at.
bool VectorPayload_Read(const uint8_t* data, size_t size, VectorPayload& out, std::string& error) {
    out = VectorPayload{};
    PayloadCursor in(data, data == nullptr ? 0 : size, error);
    uint32_t head;
    if (!in.U32(head, "head")) return false;
    uint32_t blobLength = head;
    out.version = kShortHeadVersion;
    // 0x80000010 means 16 bytes of blob and a version word next; a plain 8 means 8 bytes of blob
    // and version 4.
    if ((head & kLongHeadBit) != 0) {
        blobLength = head & ~kLongHeadBit;
        if (!in.U32(out.version, "head")) return false;
    }
    const size_t blobStart = in.Position();
    if (!in.Bytes(out.jpegTables, blobLength, "JPEG tables") || !in.PadFrom(blobStart, "JPEG tables")) return false;
    uint32_t styles;
    // 8 bytes are a style's type and id, which is all an unknown type stores.
    if (!in.Count(styles, 8, "style count")) return false;
    out.styles.reserve(styles);
    for (uint32_t i = 0; i < styles; ++i) {
        // Built apart and added when complete, so the list passed as earlier never contains the
        // style being read.
        VectorStyle style;
        if (!in.I32(style.type, "style") || !in.I32(style.id, "style")) return false;
        const bool read = style.type == eVectorStyle_Shape    ? ReadShape(in, out.version, out.styles, style)
                          : style.type == eVectorStyle_Bitmap ? ReadBitmap(in, out.version, style)
                                                              : true;
        if (!read) return false;
        out.styles.push_back(std::move(style));
    }
    return ReadFrames(in, out) && !in.Failed();
}

// Finds the first entry whose ratio is not below the position and blends it with the one before.
// Outside the entries the first or last colour is returned as it is, and a fill without entries
// gives 0.
uint32_t Vector_GradientColour(const VectorFill& gradient, int32_t position) {
    const std::vector<VectorGradientEntry>& entries = gradient.entries;
    if (entries.empty()) return 0;
    const int32_t p = std::clamp(position, 0, 255);
    if (p < entries.front().ratio) return entries.front().colour;
    size_t k = 0;
    while (k < entries.size() && entries[k].ratio < p) ++k;
    if (k == entries.size()) return entries.back().colour;
    if (k == 0) return entries[0].colour;
    // Now before.ratio < p <= after.ratio. When two entries share a ratio, the later one is
    // blended from for higher positions, which makes a hard step.
    const VectorGradientEntry& before = entries[k - 1];
    const VectorGradientEntry& after = entries[k];
    // Ratios come from the payload unchecked: the differences are taken in 64 bits.
    const int64_t span = static_cast<int64_t>(after.ratio) - before.ratio;
    // w runs from 0 to 256, not 255, so at after.ratio the result is exactly the later colour. For
    // p = 128 between 0 and 255, 32768 / 255 gives 128.
    const auto w = static_cast<uint32_t>(span == 0 ? 0 : ((p - static_cast<int64_t>(before.ratio)) * 256) / span);
    uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (before.colour >> shift) & 0xFF, b = (after.colour >> shift) & 0xFF;
        // Each product is shifted on its own, which rounds down twice: at w = 128 two bytes of 255
        // give 127 + 127 = 254.
        const uint32_t byte = ((w * b) >> 8) + ((a * (256 - w)) >> 8);
        colour |= (byte & 0xFF) << shift;
    }
    return colour;
}

// A linear search in which the first of equal ids wins. The pointer leads into payload.styles and
// is good only while that list is unchanged.
const VectorStyle* Vector_FindStyle(const VectorPayload& payload, int32_t id) {
    for (const VectorStyle& style : payload.styles) {
        if (style.id == id) return &style;
    }
    return nullptr;
}

// The offsets go to row 3 because points are rows multiplied from the left; cells not set here
// keep their identity values.
Matrix4x4 Vector_MatrixFrom3x3(const float values[6]) {
    Matrix4x4 m;
    Matrix_Identity(m);
    m(0, 0) = values[0];
    m(1, 0) = values[1];
    m(3, 0) = values[2];
    m(0, 1) = values[3];
    m(1, 1) = values[4];
    m(3, 1) = values[5];
    return m;
}
