// The sprite table and the SPRT chunk: records written with the data-file writer load back with their fields, and
// damaged records fail the load with a message naming the chunk.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/written_sprites.h"

namespace sprite_table_test {

using datafile::SpriteInfo;

// Three 4 x 4 frames side by side, so strip frame n starts at x = 4n; frame 2 gives the sourceX of
// 8 checked below.
const SpriteStrip kStrip = {4, 4, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}};

// The frames are numbers of strip frames, and one may be repeated. Fields not set here keep the
// defaults of SpriteInfo, and tests change the ones they care about.
SpriteInfo Sprite(const std::string& name, int32_t width, int32_t height, std::vector<uint32_t> frames) {
    SpriteInfo info;
    info.name = name;
    info.width = width;
    info.height = height;
    for (uint32_t f : frames) info.frames.push_back(WrittenSprites::Frame(f));
    return info;
}

// Runs the code with standard output captured, which is where the tests below look for the
// loader's messages.
std::string Captured(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

TEST(SpriteTable, RecordsLoadBackWithEveryField) {
    for (bool version2 : {false, true}) {
        SCOPED_TRACE(version2 ? "version-2 data" : "older data");
        // The frames are out of strip order, so a loader that ignored the stored order would fail
        // the sourceX checks.
        SpriteInfo info = Sprite("spr_fox", 10, 20, {2, 0, 1});
        info.bboxLeft = 1, info.bboxRight = 8, info.bboxBottom = 19, info.bboxTop = 2;
        info.transparent = false, info.smooth = true, info.preload = false;
        // The origin is the centre of the 10 x 20 frame, so its corners are equally far away, and
        // the radius expected below is the next whole number above that distance.
        info.bboxMode = 2, info.collisionKind = 2, info.xOrigin = 5, info.yOrigin = 10;
        info.playbackSpeed = 12.5f, info.speedType = 1;
        WrittenSprites file(kStrip, {info}, version2);
        ASSERT_TRUE(file.Loaded());
        const CSprite* s = Sprite_Get(0);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->name, "spr_fox");
        EXPECT_EQ(Sprite_FindByName("spr_fox"), 0);
        EXPECT_EQ(s->width, 10);
        EXPECT_EQ(s->height, 20);
        EXPECT_EQ((std::vector<int32_t>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
                  (std::vector<int32_t>{1, 2, 8, 19}));
        EXPECT_FALSE(s->transparent);
        EXPECT_TRUE(s->smooth);
        EXPECT_FALSE(s->preload);
        EXPECT_EQ(s->bboxMode, 2);
        // The collision kind of 2 written above comes back as two flags: precise off and rotated
        // rectangle on.
        EXPECT_FALSE(s->precise);
        EXPECT_TRUE(s->rotatedRectCollision);
        EXPECT_EQ(s->xOrigin, 5);
        EXPECT_EQ(s->yOrigin, 10);
        EXPECT_EQ(s->frameCount, 3);
        ASSERT_EQ(s->pageEntries.size(), 3u);
        EXPECT_EQ(s->pageEntries[0]->sourceX, 8);  // strip frame 2
        EXPECT_EQ(s->pageEntries[1]->sourceX, 0);
        // Only version-2 data stores the speed; older data keeps the defaults.
        EXPECT_EQ(s->playbackSpeed, version2 ? 12.5f : 30.0f);
        EXPECT_EQ(s->speedType, version2 ? 1 : 0);
        // Each corner of the 10 x 20 frame lies about 11.18 from the origin (5, 10).
        EXPECT_EQ(s->boundingRadius, 12);
    }
}

TEST(SpriteTable, AnEmptySlotHasNoSpriteButCounts) {
    // The nullopt writes a slot without a record, so "c" must still load at index 2, not move up
    // to 1.
    WrittenSprites file(kStrip, {Sprite("a", 4, 4, {0}), std::nullopt, Sprite("c", 4, 4, {1})});
    ASSERT_TRUE(file.Loaded());
    EXPECT_EQ(Sprite_Count(), 3);
    EXPECT_EQ(Sprite_CountLoaded(), 2);
    EXPECT_FALSE(Sprite_Exists(1));
    EXPECT_STREQ(Sprite_GetName(1), "<undefined>");
    EXPECT_STREQ(Sprite_GetName(2), "c");
    EXPECT_FALSE(Sprite_Exists(-1));
    // Index 3 is the first one past the end of the three slots.
    EXPECT_FALSE(Sprite_Exists(3));
    EXPECT_TRUE(Sprite_Delete(2));
    // The slot is already empty, so a second delete has nothing to remove and answers false.
    EXPECT_FALSE(Sprite_Delete(2));
    EXPECT_EQ(Sprite_FindByName("c"), -1);
    // Deleting empties the slot but does not shrink the table.
    EXPECT_EQ(Sprite_Count(), 3);
}

TEST(SpriteTable, InstanceFactsAnswerZeroWithoutASprite) {
    // Width, height, origin and frame count all differ (7, 9, 3, 4, 2), so a getter that read the
    // wrong field would show.
    SpriteInfo info = Sprite("s", 7, 9, {0, 1});
    info.xOrigin = 3, info.yOrigin = 4;
    WrittenSprites file(kStrip, {info});
    EXPECT_EQ((std::vector<int32_t>{Sprite_GetWidth(0), Sprite_GetHeight(0), Sprite_GetXOffset(0),
                                    Sprite_GetYOffset(0), Sprite_GetFrameCount(0)}),
              (std::vector<int32_t>{7, 9, 3, 4, 2}));
    EXPECT_EQ(Sprite_GetWidth(5), 0);
    EXPECT_EQ(Sprite_GetFrameCount(-1), 0);
}

TEST(SpriteTable, GetTextureWrapsTheFrame) {
    WrittenSprites file(kStrip, {Sprite("s", 4, 4, {0, 1, 2, 0})});
    const CSprite* s = Sprite_Get(0);
    // With four frames, -1 wraps to -1 + 4 = 3 and 5 wraps to 5 - 4 = 1. Frames 0 and 3 show the
    // same strip frame, but each is compared by its own page entry.
    EXPECT_EQ(s->GetTexture(-1), TPE_ToHandle(s->pageEntries[3]));
    EXPECT_EQ(s->GetTexture(5), TPE_ToHandle(s->pageEntries[1]));
}

// The bytes of one sprite record in a file of its own, changed by damage before it is loaded.
std::vector<uint8_t> DamagedFile(const std::function<void(std::vector<uint8_t>&, uint32_t record)>& damage) {
    datafile::DataFileWriter writer;
    datafile::WriteSprites(writer, false, {Sprite("s", 9, 2, {})});
    // FORM and its size fill bytes 0 to 7, the SPRT tag and size 8 to 15 and the count 16 to 19,
    // which puts the only record offset at byte 20.
    std::vector<uint8_t> bytes = writer.Build();
    // FORM, size, then SPRT's tag and size, its count and the record offset.
    const uint32_t record = bytes[20] | bytes[21] << 8 | bytes[22] << 16 | static_cast<uint32_t>(bytes[23]) << 24;
    damage(bytes, record);
    return bytes;
}

// Writes the low byte first, as the file stores words: 100000 is 0x000186A0 and becomes A0 86 01
// 00. The four bytes from at must lie inside the buffer.
void PutWord(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

TEST(SpriteTable, ADamagedRecordFailsTheLoadNamingTheChunk) {
    // Each case spoils one word of an otherwise good record. Values with the top bit set are read
    // as negative numbers: 0xFFFFFFF0 is the -16 that the message quotes.
    struct Case {
        const char* what;
        uint32_t field;  // record offset of the word to change
        uint32_t value;
        const char* message;
    } cases[] = {
        {"a negative size", 4, 0xFFFFFFFFu, "negative size"},
        {"a frame count beyond the file", 56, 100000, "frame list"},
        {"a negative frame count", 56, 0xFFFFFFF0u, "frame count of -16"},
        {"a width whose mask rows overflow", 4, 0x7FFFFFFFu, "beyond any sprite's"},
        {"an origin at the far left", 48, 0x80000000u, "beyond any sprite's"},
        {"an origin at the far bottom", 52, 0x7FFFFFFFu, "beyond any sprite's"},
        {"masks beyond the file", 60, 1000000, "collision masks"},
        {"a name outside the file", 0, 0x7FFFFFF0u, "SPRT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = DamagedFile([&](std::vector<uint8_t>& b, uint32_t record) {
            PutWord(b, record + c.field, c.value);
        });
        // Starts out true, so the check below passes only if the load really ran and answered
        // false.
        bool loaded = true;
        const std::string output = Captured([&] {
            WrittenSprites file(bytes, false);
            loaded = file.Loaded();
        });
        EXPECT_FALSE(loaded);
        EXPECT_NE(output.find("Damaged chunk SPRT"), std::string::npos) << output;
        // Checked besides the chunk name, so that a case cannot pass by failing for some other
        // reason.
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    bool loaded = true;
    const std::string output = Captured([&] {
        // Damages the record offset itself at byte 20, not a field of the record, so it points far
        // beyond the end of the file.
        WrittenSprites file(DamagedFile([](std::vector<uint8_t>& b, uint32_t) { PutWord(b, 20, 0x7FFFFFF0u); }), false);
        loaded = file.Loaded();
    });
    EXPECT_FALSE(loaded);
    EXPECT_NE(output.find("Damaged chunk SPRT"), std::string::npos) << output;
}

TEST(SpriteTable, ASkeletonPayloadOfAnUnknownVersionKeepsTheSpriteWithoutASkeleton) {
    datafile::DataFileWriter writer;
    datafile::ChunkBuilder& chunk = writer.AddChunk("SPRT");
    chunk.U32(1);
    // The count and this offset take 4 bytes each, so the record begins at byte 8 of the chunk.
    chunk.Offset(chunk.At(8));
    chunk.Text("spr_spine");
    for (int32_t field : {32, 32, 0, 31, 31, 0, 1, 0, 1, 0, 1, 16, 16}) chunk.I32(field);
    // The name word and the 13 fields above fill 56 bytes, so this word sits where a plain record
    // has its frame count, the offset 56 used in the damage cases.
    chunk.I32(-1);  // extended layout
    chunk.U32(1);
    chunk.I32(eSpriteKind_Skeleton);
    for (uint32_t word : {3u, 0u, 0u}) chunk.U32(word);  // payload version 3, no texts
    // The checks on the sprite run inside the capture because the loaded file lives only as long
    // as this lambda.
    const std::string output = Captured([&] {
        WrittenSprites file(writer.Build(), false);
        EXPECT_TRUE(file.Loaded());
        const CSprite* s = Sprite_Get(0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kind, eSpriteKind_Skeleton);
        // The unknown payload costs the sprite only its skeleton: the load succeeds and the kind
        // stays as written.
        EXPECT_EQ(s->skeleton, nullptr);
        EXPECT_EQ(s->frameCount, kSkeletonFrameCount);
    });
    EXPECT_NE(output.find("Spine Error Detected: spr_spine"), std::string::npos) << output;
}

}  // namespace sprite_table_test
