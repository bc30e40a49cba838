// The runner's own image table: the small images are in the table at start, the two pictures are drawn on first use
// at their full size and kept, and the texture code can tell every one of them from data it must free.
#include "graphics/builtin_images.h"

#include <gtest/gtest.h>

#include "graphics/image_decode.h"

namespace builtin_images_test {

TEST(BuiltinImages, PicturesAreDrawnOnFirstUseAtTheirSizeAndCountAsBuiltin) {
    BuiltinImages_Init();
    struct Case {
        int32_t index, width, height;
    };
    for (const Case& c : {Case{16, 1024, 1024}, Case{17, 1920, 1080}}) {
        uint32_t size = 0;
        const uint8_t* picture = BuiltinImages_Get(c.index, size);
        ASSERT_NE(picture, nullptr) << c.index;
        int32_t width = 0, height = 0;
        ASSERT_TRUE(PNG_ReadSize(picture, size, width, height, false)) << c.index;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_TRUE(BuiltinImages_Contains(picture + size - 1));
        uint32_t again = 0;
        EXPECT_EQ(BuiltinImages_Get(c.index, again), picture) << "drawn once and kept";
        EXPECT_EQ(again, size);
    }
    uint32_t size = 0;
    const uint8_t* shape = BuiltinImages_Get(0, size);
    EXPECT_EQ(size, 16u + 64 * 64 * 4);
    EXPECT_TRUE(BuiltinImages_Contains(shape));
    const uint8_t elsewhere = 0;
    EXPECT_FALSE(BuiltinImages_Contains(&elsewhere));
    EXPECT_EQ(BuiltinImages_Get(kBuiltinImageCount, size), nullptr);
    EXPECT_EQ(size, 0u);
}

// Textures made from the table (the debug overlay's font) point into it: starting the table again keeps it.
TEST(BuiltinImages, StartingTheTableAgainKeepsTheImagesInPlace) {
    BuiltinImages_Init();
    uint32_t size = 0;
    const uint8_t* font = BuiltinImages_Get(15, size);
    const uint8_t* picture = BuiltinImages_Get(16, size);
    BuiltinImages_SetTable(nullptr);
    BuiltinImages_Init();
    EXPECT_EQ(BuiltinImages_Get(15, size), font);
    EXPECT_EQ(BuiltinImages_Get(16, size), picture);
    EXPECT_TRUE(BuiltinImages_Contains(font));
}

}  // namespace builtin_images_test
