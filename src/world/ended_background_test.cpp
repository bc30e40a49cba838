// Backgrounds deleted by game code that runs inside a built-in given them: the file name's toString deletes the
// background, and may put another in its slot. The built-in writes nothing, answers as for a missing background, and
// what the game put in the slot is as it put it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/to_string_struct.h"
#include "files/load_save.h"
#include "graphics/image_decode.h"
#include "graphics/texture_slots.h"
#include "world/background.h"
#include "world/background_builtins.h"

namespace ended_background_test {

constexpr int32_t kGiven = 0, kOther = 1;
constexpr const char* kImageFile = "runner_ended_background.png";  // 3 x 2
constexpr const char* kSavedFile = "runner_ended_background_saved.png";

class EndedBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("background_exists", [] { Function_AddGroup(BackgroundBuiltins(800)); });
        Background_Free();
        const std::vector<uint32_t> pixels(6, 0xFF123456u);
        uint32_t size = 0;
        uint8_t* png = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 3, 2, size);
        ASSERT_TRUE(LoadSave_WriteFile(kImageFile, png, static_cast<int32_t>(size)));
        MemoryManager::Free(png);
    }
    void TearDown() override {
        Background_Free();
        GR_Texture_FreeAll();
        LoadSave_DeleteFile(kImageFile);
        LoadSave_DeleteFile(kSavedFile);
    }
};

TEST_F(EndedBackgroundTest, BuiltinsWhoseFileNameDeletedTheBackgroundWriteNothingIntoWhatTookItsSlot) {
    const struct {
        const char* what;
        const char* builtin;
        bool makeNew;
    } cases[] = {
        {"saved, deleted", "background_save", false},
        {"saved, deleted and another copied in", "background_save", true},
        {"replaced, deleted", "background_replace", false},
        {"replaced, deleted and another copied in", "background_replace", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Background_Free();
        ASSERT_EQ(Background_Create(), kGiven);
        ASSERT_EQ(Background_Create(), kOther);
        Background_Get(kGiven)->CreateColour(4, 4, 0xFFFFFF, false);
        Background_Get(kOther)->CreateColour(6, 5, 0x0000FF, false);
        const std::string builtin = c.builtin;
        // Deletes the background the call was given and names the file of the call.
        const core_testing::ToStringStruct text(builtin == "background_save" ? kSavedFile : kImageFile, [&] {
            core_testing::Call("background_delete", {kGiven});
            if (c.makeNew) core_testing::Call("background_assign", {kGiven, kOther});
        });
        RaisedErrors errors;
        if (builtin == "background_save") {
            core_testing::Call(c.builtin, {kGiven, text.value});
            EXPECT_FALSE(LoadSave_SaveFileExists(kSavedFile));
        } else {
            EXPECT_EQ(core_testing::Real(c.builtin, {kGiven, text.value, 0, 0}), 0.0);
        }
        EXPECT_NE(errors.LastReport().find("non-existing background"), std::string::npos) << errors.LastReport();
        EXPECT_EQ(Background_Exists(kGiven), c.makeNew);
        if (c.makeNew && Background_Exists(kGiven)) {
            EXPECT_EQ(Background_Get(kGiven)->width, 6);
            EXPECT_EQ(Background_Get(kGiven)->height, 5);
        }
    }
}

}  // namespace ended_background_test
