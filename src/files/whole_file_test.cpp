/*
 * Checks File_ReadWhole on a file with a NUL inside its data, and on a folder, which must be
 * refused.
 */
#include "files/whole_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/memory_manager.h"
#include "platform/file_system.h"
#include "platform/testing/temp_folder.h"

namespace whole_file_test {

using platform_testing::TempFolder;

TEST(FileSystem, WholeFileReadsEndInANul) {
    TempFolder temp;
    const std::string path = temp.Path() + "/data.bin";
    // The explicit length 4 keeps the bytes after the embedded NUL.
    std::ofstream(path, std::ios::binary) << std::string("ab\0c", 4);
    int32_t size = 0;
    uint8_t* bytes = File_ReadWhole(path.c_str(), &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 4);
    // Five bytes are compared, one past size, to cover the terminator.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 5), std::string("ab\0c\0", 5));
    MemoryManager::Free(bytes);
    EXPECT_EQ(File_ReadWhole(temp.Path().c_str(), &size), nullptr);
    EXPECT_FALSE(File_CanOpen(temp.Path().c_str()));
}

}  // namespace whole_file_test
