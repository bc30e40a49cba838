/*
 * Serialises a vector payload into one byte vector, front to back, with nothing patched
 * afterwards. Counts and lengths therefore precede what they describe, and a reader finds each
 * part only by having read those before it. The version chosen from the head is passed down to the
 * styles, fills and meshes, where it decides which fields exist. Byte blocks are padded, so the
 * words after them stay on 4-byte boundaries.
 */
#include "vector_writer.h"

#include <cstring>

namespace datafile {
namespace {

// Marks a head whose second word is the version. It shares the first word with the table length,
// which must therefore stay below 2^31.
constexpr uint32_t kLongHeadBit = 0x80000000u;

class PayloadBytes {
public:
    void U32(uint32_t value) {
        // Low byte first: 0x11223344 becomes 44 33 22 11.
        for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value) {
        uint32_t word;
        // Copies the bit pattern rather than converting the number: 1.0f is written as 0x3F800000.
        std::memcpy(&word, &value, 4);
        U32(word);
    }
    void Floats(const std::vector<float>& values) {
        for (float v : values) F32(v);
    }
    // Each 16-bit index in its own word.
    void Indices(const std::vector<uint16_t>& values) {
        for (uint16_t v : values) U32(v);
    }
    void Matrix(const VectorMatrix& m) {
        for (float v : m) F32(v);
    }
    // The bytes, padded to a multiple of 4 with zeros.
    void Padded(const std::vector<uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        Pad(bytes.size());
    }
    // Takes the length of the data just written, not of the whole buffer. Length 5 adds 3 zeros;
    // the outer remainder makes length 8 add none instead of 4.
    void Pad(size_t length) { m_bytes.resize(m_bytes.size() + (4 - length % 4) % 4, 0); }
    void Raw(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    // Moves the buffer out, so this must be the last call on the object.
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// The type decides which fields follow; a type other than 1, 2 or 3 is written as its type word
// alone.
void WriteFill(PayloadBytes& out, uint32_t version, const VectorFillInfo& fill) {
    out.I32(fill.type);
    if (fill.type == 1) {
        out.U32(fill.colour);
    } else if (fill.type == 2) {
        out.I32(fill.gradientKind);
        if (version >= 8) out.I32(fill.id);
        out.Matrix(fill.matrix);
        out.U32(static_cast<uint32_t>(fill.entries.size()));
        for (const auto& [ratio, colour] : fill.entries) {
            out.I32(ratio);
            out.U32(colour);
        }
    } else if (fill.type == 3) {
        out.I32(fill.bitmapKind);
        out.I32(fill.bitmapId);
        out.Matrix(fill.matrix);
    }
}

// All counts come first, then the arrays in the same order. Counts are of points, pairs or
// triangles, while the arrays are written whole: 8 floats count as 4 points. Each array's length
// must be a multiple of its group size, or the data would run past its count and shift everything
// after it.
void WriteMesh(PayloadBytes& out, uint32_t version, const VectorMeshInfo& mesh) {
    out.I32(mesh.word9);
    out.I32(mesh.fillStyle);
    out.I32(mesh.lineStyle);
    out.U32(static_cast<uint32_t>(mesh.fillPoints.size() / 2));
    out.U32(static_cast<uint32_t>(mesh.secondList.size() / 2));
    out.U32(static_cast<uint32_t>(mesh.fillTriangles.size() / 3));
    out.U32(static_cast<uint32_t>(mesh.linePoints.size() / 2));
    out.U32(static_cast<uint32_t>(mesh.lineTriangles.size() / 3));
    if (version >= 5) {
        out.U32(static_cast<uint32_t>(mesh.fillFringeEdges.size() / 2));
        out.U32(static_cast<uint32_t>(mesh.fillFringeOffsets.size() / 2));
    }
    if (version >= 6) {
        out.U32(static_cast<uint32_t>(mesh.lineFringeEdges.size() / 2));
        out.U32(static_cast<uint32_t>(mesh.lineFringeOffsets.size() / 2));
    }
    out.Floats(mesh.fillPoints);
    out.Indices(mesh.secondList);
    out.Indices(mesh.fillTriangles);
    out.Floats(mesh.linePoints);
    out.Indices(mesh.lineTriangles);
    // These version tests must match those around the counts above, so that each array present has
    // its count.
    if (version >= 5) {
        out.Indices(mesh.fillFringeEdges);
        out.Floats(mesh.fillFringeOffsets);
    }
    if (version >= 6) {
        out.Indices(mesh.lineFringeEdges);
        out.Floats(mesh.lineFringeOffsets);
    }
}

void WriteStyle(PayloadBytes& out, uint32_t version, const VectorStyleInfo& style) {
    out.I32(style.type);
    out.I32(style.id);
    if (style.type == 1) {
        for (int32_t h : style.header) out.I32(h);
        out.U32(static_cast<uint32_t>(style.subshapes.size()));
        for (const VectorSubshapeInfo& subshape : style.subshapes) {
            // The three counts stand together ahead of the three lists, not each before its own.
            out.U32(static_cast<uint32_t>(subshape.fills.size()));
            out.U32(static_cast<uint32_t>(subshape.lineColours.size()));
            out.U32(static_cast<uint32_t>(subshape.meshes.size()));
            for (const VectorFillInfo& fill : subshape.fills) WriteFill(out, version, fill);
            for (uint32_t colour : subshape.lineColours) out.U32(colour);
            for (const VectorMeshInfo& mesh : subshape.meshes) WriteMesh(out, version, mesh);
        }
    } else if (style.type == 2) {
        out.I32(style.bitmapKind);
        out.I32(style.bitmapWidth);
        out.I32(style.bitmapHeight);
        // From version 8 the page entry replaces the blocks, so nothing else follows.
        if (version >= 8) {
            out.I32(style.pageEntry);
            return;
        }
        size_t total = 0;
        for (const auto& block : style.blocks) {
            out.U32(static_cast<uint32_t>(block.size()));
            total += block.size();
        }
        // The blocks lie back to back and are padded once by their total: lengths 3, 4 and 6 make
        // 13 bytes and 3 zeros.
        for (const auto& block : style.blocks) out.Raw(block);
        out.Pad(total);
    }
}

}  // namespace

std::vector<uint8_t> WriteVectorPayload(const VectorPayloadInfo& info) {
    PayloadBytes out;
    const auto blob = static_cast<uint32_t>(info.jpegTables.size());
    if (info.versionInHead) {
        // The length is the unpadded one: 10 bytes of tables give 0x8000000A here, and 12 bytes
        // follow the version.
        out.U32(kLongHeadBit | blob);
        out.U32(info.version);
    } else {
        out.U32(blob);
    }
    // With the short head info.version is ignored, so the fields introduced in versions 5, 6 and 8
    // are left out.
    const uint32_t version = info.versionInHead ? info.version : 4;
    out.Padded(info.jpegTables);
    out.U32(static_cast<uint32_t>(info.styles.size()));
    for (const VectorStyleInfo& style : info.styles) WriteStyle(out, version, style);
    out.I32(info.frameValue);
    out.U32(static_cast<uint32_t>(info.frames.size()));
    for (float b : info.bounds) out.F32(b);
    // The mask count and size come before the frames, though the runs themselves come after them.
    out.U32(static_cast<uint32_t>(info.maskRuns.size()));
    out.I32(info.maskWidth);
    out.I32(info.maskHeight);
    for (const VectorFrameInfo& frame : info.frames) {
        out.U32(static_cast<uint32_t>(frame.objects.size()));
        for (float b : frame.bounds) out.F32(b);
        // Each object takes 25 words, 100 bytes, whatever the version.
        for (const VectorObjectInfo& object : frame.objects) {
            out.I32(object.drawn ? 1 : 0);
            out.I32(object.style);
            out.I32(object.depth);
            out.I32(object.clipDepth);
            for (int32_t m : object.multipliers) out.I32(m);
            for (int32_t o : object.offsets) out.I32(o);
            for (float b : object.bounds) out.F32(b);
            out.Matrix(object.matrix);
        }
    }
    for (const std::vector<uint8_t>& runs : info.maskRuns) {
        out.U32(static_cast<uint32_t>(runs.size()));
        out.Padded(runs);
    }
    return out.Take();
}

}  // namespace datafile
