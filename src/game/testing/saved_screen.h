// For headless runs that look at what was drawn: the last frame saved as a picture through screen_save, called as
// game code would call it, found in the save area and decoded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/tagged_value.h"
#include "game/testing/scoped_data_home.h"
#include "graphics/image_decode.h"

namespace game_testing {

struct SavedScreen {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // RGBA as bytes in memory order, rows from the top

    // The pixel's red, green and blue.
    uint8_t Channel(int x, int y, int channel) const {
        return static_cast<uint8_t>(pixels[static_cast<size_t>(y) * width + x] >> (8 * channel));
    }
};

inline void CallScreenSave(const char* name) {
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("screen_save", index));
    TaggedValue argument;
    Value_InitUndefined(&argument);
    Value_SetString(&argument, name);
    TaggedValue* arguments[] = {&argument};
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(nullptr, nullptr, result, 1, index, arguments);
    Value_Release(&result);
    Value_Release(&argument);
}

// Saves the screen under the name in the save area and reads it back (empty, with a failure, when it is not there).
inline SavedScreen SaveScreen(const ScopedDataHome& home, const std::string& name) {
    CallScreenSave(name.c_str());
    std::filesystem::path picture;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Folder())) {
        if (entry.path().filename() == name) picture = entry.path();
    }
    SavedScreen screen;
    EXPECT_FALSE(picture.empty()) << name;
    if (picture.empty()) return screen;
    std::ifstream file(picture, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    uint8_t* decoded =
        PNG_DecodeFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), screen.width, screen.height, false);
    EXPECT_NE(decoded, nullptr) << name;
    if (decoded == nullptr) return screen;
    const auto* words = reinterpret_cast<const uint32_t*>(decoded);
    screen.pixels.assign(words, words + static_cast<size_t>(screen.width) * screen.height);
    MemoryManager::Free(decoded);
    return screen;
}

}  // namespace game_testing
