// Reading vector payloads: the two head forms, what every list holds after a read, gradient colours, and payloads
// cut short or naming what is not there, which fail with a message instead of reading past their end.
#include "sprites/vector_payload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sprites/testing/vector_shapes.h"
#include "vector_writer.h"

namespace vector_payload_test {

using datafile::VectorPayloadInfo;
using vector_testing::OneFrame;
using vector_testing::Place;
using vector_testing::Rectangle;

// Overwrites four bytes in host order, the order in which the reader copies them; at + 4 must not
// pass the end of bytes.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) { std::memcpy(&bytes[at], &word, 4); }

// Reads the bytes; the error is kept for the failure message.
bool Read(const std::vector<uint8_t>& bytes, VectorPayload& out, std::string& error) {
    // An empty vector may give a null pointer here; the reader takes that as a payload of size 0.
    return VectorPayload_Read(bytes.data(), bytes.size(), out, error);
}

// A payload touching every part: a blob, a shape with a gradient, a line and fringes, a bitmap, two frames and
// a mask.
VectorPayloadInfo Everything() {
    // The second object names style 2, which is there only once the bitmap and the empty style
    // have been added below.
    VectorPayloadInfo info = OneFrame({Rectangle(7, 0, 0, 10, 10, 0xFFFF0000u)}, {Place(0, 1), Place(2, 2)});
    info.jpegTables = {1, 2, 3, 4, 5};
    datafile::VectorMeshInfo& mesh = info.styles[0].subshapes[0].meshes[0];
    mesh.lineStyle = 0;
    mesh.linePoints = {0, 0, 10, 0, 10, 1};
    mesh.lineTriangles = {0, 1, 2};
    mesh.secondList = {1, 2};
    // Pairs of point and offset: point 0 with (-1, -1) and point 1 with (1, -1). The line edge {2,
    // 0} below ties line point 2 to (0, 1).
    mesh.fillFringeEdges = {0, 0, 1, 1};
    mesh.fillFringeOffsets = {-1, -1, 1, -1};
    mesh.lineFringeEdges = {2, 0};
    mesh.lineFringeOffsets = {0, 1};
    info.styles[0].subshapes[0].lineColours = {0xFF00FF00u};
    datafile::VectorFillInfo gradient;
    gradient.type = 2;
    gradient.id = 12;
    gradient.entries = {{0, 0xFFFF0000u}, {255, 0xFF0000FFu}};
    info.styles[0].subshapes[0].fills.push_back(gradient);
    datafile::VectorStyleInfo bitmap;
    bitmap.type = 2;
    bitmap.id = 9;
    bitmap.bitmapKind = 9;
    bitmap.bitmapWidth = 1;
    bitmap.bitmapHeight = 1;
    bitmap.pageEntry = 3;
    info.styles.push_back(bitmap);
    // A type that is neither shape nor bitmap stores just type and id, so whatever follows shows
    // whether the reader stayed in step.
    datafile::VectorStyleInfo empty;
    empty.type = 5;
    info.styles.push_back(empty);
    info.frames.push_back({{1, 2, 3, 4}, {Place(1, 4, 6)}});
    info.maskWidth = 3;
    info.maskHeight = 2;
    // Two run bytes need two of padding, where the last cuts of the truncation test fall.
    info.maskRuns = {{0x81, 0x03}};
    return info;
}

// Covers both forms: with the top bit set the next word is the version, otherwise the whole word
// is the length and the version is 4.
TEST(VectorPayload, TheHeadWordGivesTheBlobLengthAndTheVersion) {
    VectorPayloadInfo info = OneFrame({Rectangle(1, 0, 0, 4, 4, 0xFF000000u)}, {Place(0, 1)});
    info.jpegTables.assign(16, 0xAB);
    info.version = 8;
    std::vector<uint8_t> bytes = datafile::WriteVectorPayload(info);
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24, 0x80000010u);
    VectorPayload payload;
    std::string error;
    ASSERT_TRUE(Read(bytes, payload, error)) << error;
    EXPECT_EQ(payload.version, 8u);
    EXPECT_EQ(payload.jpegTables, std::vector<uint8_t>(16, 0xAB));

    // The reader now reports 4 although info.version is still 8, since the short head carries no
    // version. The same payload is read into again, so this also shows that the first read's blob
    // is replaced.
    info.versionInHead = false;
    info.jpegTables.assign(8, 0xCD);
    bytes = datafile::WriteVectorPayload(info);
    EXPECT_EQ(bytes[0], 8);
    ASSERT_TRUE(Read(bytes, payload, error)) << error;
    EXPECT_EQ(payload.version, 4u);
    EXPECT_EQ(payload.jpegTables, std::vector<uint8_t>(8, 0xCD));
    EXPECT_EQ(payload.styles.size(), 1u);
}

// One payload goes through the versions on both sides of each layout change: fill fringes come
// with 5, line fringes with 6, ids and page entries with 8.
TEST(VectorPayload, EveryListIsReadWhereTheVersionHasIt) {
    for (uint32_t version : {4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(version);
        VectorPayloadInfo info = Everything();
        info.version = version;
        // Read back below version 8 only. 3 + 0 + 1 bytes make 4, so an empty block in the middle
        // is tried and no padding follows.
        info.styles[1].blocks = {{{1, 2, 3}, {}, {4}}};
        VectorPayload payload;
        std::string error;
        ASSERT_TRUE(Read(datafile::WriteVectorPayload(info), payload, error)) << error;
        ASSERT_EQ(payload.styles.size(), 3u);
        const VectorSubshape& subshape = payload.styles[0].subshapes.at(0);
        const VectorMesh& mesh = subshape.meshes.at(0);
        EXPECT_EQ(mesh.FillPointCount(), 4u);
        EXPECT_EQ(mesh.fillPoints[4], 200.0f);
        EXPECT_EQ(mesh.fillTriangles, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(mesh.lineTriangles, (std::vector<uint16_t>{0, 1, 2}));
        EXPECT_EQ(mesh.secondList, (std::vector<uint16_t>{1, 2}));
        EXPECT_EQ(mesh.fillFringeEdges.size(), version >= 5 ? 4u : 0u);
        EXPECT_EQ(mesh.lineFringeOffsets.size(), version >= 6 ? 2u : 0u);
        EXPECT_EQ(subshape.lineColours, (std::vector<uint32_t>{0xFF00FF00u}));
        ASSERT_EQ(subshape.fills.size(), 2u);
        EXPECT_EQ(subshape.fills[1].id, version >= 8 ? 12 : -1);
        EXPECT_EQ(subshape.fills[1].entries.size(), 2u);
        const VectorStyle& bitmap = payload.styles[1];
        // From version 8 the page entry takes the place of the blocks, so just one of these two
        // checks sees stored data.
        EXPECT_EQ(bitmap.pageEntry, version >= 8 ? 3 : -1);
        EXPECT_EQ(bitmap.blocks[2], version >= 8 ? std::vector<uint8_t>{} : std::vector<uint8_t>{4});
        EXPECT_EQ(payload.styles[2].type, 5);
        ASSERT_EQ(payload.frames.size(), 2u);
        EXPECT_EQ(payload.frames[1].bounds[3], 4.0f);
        EXPECT_EQ(payload.frames[1].objects.at(0).clipDepth, 6);
        EXPECT_EQ(payload.frames[0].objects.at(1).style, 2);
        EXPECT_EQ(payload.frames[0].objects.at(0).multipliers[3], 256);
        EXPECT_EQ(payload.maskRuns, (std::vector<std::vector<uint8_t>>{{0x81, 0x03}}));
        EXPECT_EQ(payload.maskWidth, 3);
    }
}

TEST(VectorPayload, TheFillMatrixMapsAsTheRowsSay) {
    const float values[6] = {2, 3, 5, 7, 11, 13};
    const Matrix4x4 m = Vector_MatrixFrom3x3(values);
    // x' = 2x + 3y + 5 and y' = 7x + 11y + 13 at (1, 1).
    EXPECT_EQ(1 * m(0, 0) + 1 * m(1, 0) + m(3, 0), 10.0f);
    EXPECT_EQ(1 * m(0, 1) + 1 * m(1, 1) + m(3, 1), 31.0f);
}

TEST(VectorPayload, GradientColoursBlendByteByByteBetweenTheEntriesAround) {
    VectorFill gradient;
    gradient.entries = {{0, 0xFFFF0000u}, {255, 0xFF0000FFu}};
    // Repeats the tested arithmetic with the weight given, to compare against; the fixed number
    // below pins the result itself.
    const auto blend = [](uint32_t from, uint32_t to, uint32_t w) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            out |= ((((to >> shift) & 0xFF) * w >> 8) + (((from >> shift) & 0xFF) * (256 - w) >> 8)) << shift;
        }
        return out;
    };
    // At 128: each byte is (128 x blue byte >> 8) + (red byte x 128 >> 8).
    EXPECT_EQ(Vector_GradientColour(gradient, 128), blend(0xFFFF0000u, 0xFF0000FFu, 128));
    // 255 x 128 >> 8 is 127, so red and blue are 7F, and alpha, the sum of two such halves, is FE,
    // not FF.
    EXPECT_EQ(Vector_GradientColour(gradient, 128), 0xFE7F007Fu);
    // Positions are clamped, so -40 acts as 0 and 400 as 255, where the weight 256 gives the last
    // colour exactly.
    EXPECT_EQ(Vector_GradientColour(gradient, -40), 0xFFFF0000u);
    EXPECT_EQ(Vector_GradientColour(gradient, 400), 0xFF0000FFu);

    // Two entries share ratio 100; at 100 the first is taken, and the second is the start of the
    // blend only above 100.
    gradient.entries = {{100, 0xFF112233u}, {100, 0xFF445566u}, {200, 0xFF000000u}};
    EXPECT_EQ(Vector_GradientColour(gradient, 50), 0xFF112233u);   // before the first entry
    EXPECT_EQ(Vector_GradientColour(gradient, 100), 0xFF112233u);  // at the first ratio: the first colour
    EXPECT_EQ(Vector_GradientColour(gradient, 230), 0xFF000000u);  // after the last
    EXPECT_EQ(Vector_GradientColour(VectorFill{}, 10), 0u);
    // Ratios far outside 0..255 still blend (half way at 0 between -2^31 and 2^31 - 1).
    gradient.entries = {{INT32_MIN, 0xFF000000u}, {INT32_MAX, 0xFF0000FEu}};
    // 2^31 x 256 / (2^32 - 1) gives weight 128, and 254 x 128 >> 8 is 0x7F. In 32 bits the span
    // would overflow.
    EXPECT_EQ(Vector_GradientColour(gradient, 0) & 0xFF, 0x7Fu);
}

TEST(VectorPayload, APayloadCutAnywhereFailsWithAMessage) {
    VectorPayloadInfo info = Everything();
    // Below 8 the blocks lie in the payload itself: 3 + 1 + 1 bytes and 3 of padding, so cuts fall
    // in the padding too.
    info.version = 7;
    info.styles[1].blocks = {{{1, 2, 3}, {9}, {4}}};
    const std::vector<uint8_t> whole = datafile::WriteVectorPayload(info);
    VectorPayload payload;
    std::string error;
    ASSERT_TRUE(Read(whole, payload, error)) << error;
    // Every cut short of the whole: in the head, the blob, each style, the frame list and the masks.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        // The cut copy lives on its own, so that a read past its end is caught by the address checker.
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        error.clear();
        EXPECT_FALSE(Read(part, payload, error));
        // The message ends with the size the reader was given, which ties it to this cut.
        EXPECT_NE(error.find(" of " + std::to_string(cut) + ")"), std::string::npos) << error;
    }
    EXPECT_FALSE(VectorPayload_Read(nullptr, 100, payload, error));
}

TEST(VectorPayload, CountsAndIndicesThatNameWhatIsNotThereFail) {
    const VectorPayloadInfo base = OneFrame({Rectangle(1, 0, 0, 4, 4, 0xFF000000u)}, {Place(0, 1)});
    const auto mesh = [](VectorPayloadInfo& info) -> datafile::VectorMeshInfo& {
        return info.styles[0].subshapes[0].meshes[0];
    };
    // Each case changes a fresh payload and names words the message must hold, so a failure with
    // another message does not pass. A mesh style may be negative, an object style may not.
    struct Case {
        const char* name;
        void (*change)(VectorPayloadInfo&, datafile::VectorMeshInfo&);
        const char* expected;
    } cases[] = {
        {"triangle past the points", [](VectorPayloadInfo&, datafile::VectorMeshInfo& m) { m.fillTriangles[4] = 4; },
         "fill triangle"},
        {"line triangle past the points",
         [](VectorPayloadInfo& i, datafile::VectorMeshInfo& m) {
             // The line style is made valid first, because it is checked before the triangles;
             // then index 1 fails against a single point.
             i.styles[0].subshapes[0].lineColours = {0};
             m.lineStyle = 0;
             m.linePoints = {0, 0};
             m.lineTriangles = {0, 0, 1};
         },
         "line triangle"},
        {"fill style past the fills", [](VectorPayloadInfo&, datafile::VectorMeshInfo& m) { m.fillStyle = 1; },
         "fill style 1 of 1"},
        {"line style past the colours", [](VectorPayloadInfo&, datafile::VectorMeshInfo& m) { m.lineStyle = 0; },
         "line style 0 of 0"},
        {"fringe offset past the offsets",
         [](VectorPayloadInfo&, datafile::VectorMeshInfo& m) {
             // Fill point 0 exists, but offset 1 does not: two floats are one offset. So the check
             // of the pair's second half must fail.
             m.fillFringeEdges = {0, 1};
             m.fillFringeOffsets = {1, 1};
         },
         "fill fringe edge"},
        {"object style past the styles",
         [](VectorPayloadInfo& i, datafile::VectorMeshInfo&) { i.frames[0].objects[0].style = 1; }, "style 1 of 1"},
        {"negative object style",
         [](VectorPayloadInfo& i, datafile::VectorMeshInfo&) { i.frames[0].objects[0].style = -1; }, "object"},
        {"masks without a size", [](VectorPayloadInfo& i, datafile::VectorMeshInfo&) { i.maskRuns = {{0x80}}; },
         "mask size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VectorPayloadInfo info = base;
        c.change(info, mesh(info));
        VectorPayload payload;
        std::string error;
        EXPECT_FALSE(Read(datafile::WriteVectorPayload(info), payload, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }

    // Counts far beyond the payload are refused before anything is made for them.
    std::vector<uint8_t> bytes = datafile::WriteVectorPayload(base);
    const size_t styleCount = 8;  // after the long head and an empty blob
    ASSERT_EQ(bytes[styleCount], 1);
    // 2147483647 styles of at least 8 bytes each are refused by the count check, before the style
    // list reserves memory.
    PutWord(bytes, styleCount, 0x7FFFFFFFu);
    VectorPayload payload;
    std::string error;
    EXPECT_FALSE(Read(bytes, payload, error));
    EXPECT_NE(error.find("style count: a count of 2147483647 does not fit"), std::string::npos) << error;
}

}  // namespace vector_payload_test
