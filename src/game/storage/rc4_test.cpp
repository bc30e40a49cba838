/*
 * Runs the RC4 script on code lists and compares the elements it returns as 64-bit integers. Known
 * ciphertexts pin the keystream, a second pass with the same key pins the XOR, and the last test
 * pins what empty lists do. The error list shows whether a run raised a runtime error.
 */
#include "game/storage/rc4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/storage/code_lists.h"
#include "game/testing/game_code_fixture.h"

namespace rc4_test {

using kzl::Value;

class Rc4 : public game_testing::GameCodeTest {
protected:
    // The output elements as 64-bit integers, failing for any other kind.
    std::vector<int64_t> Integers(const Value& list) {
        std::vector<int64_t> values;
        for (const Value& item : game_testing::Items(list)) {
            // This check does not stop the loop, so an element of another kind is reported and the
            // rest are still gathered.
            EXPECT_EQ(item.Raw()->kind, VALUE_INT64);
            values.push_back(item.Int64());
        }
        return values;
    }
    Value Cipher(const char* key, const char* data) {
        // The script takes the data first and the key second, the reverse of this helper's
        // parameters.
        return Run(kzl_Script_rc4, Run(kzl_Script_stringToList, data), Run(kzl_Script_stringToList, key));
    }
};

TEST_F(Rc4, MatchesThePublishedVectors) {
    const struct {
        const char* key;
        const char* plaintext;
        std::vector<int64_t> cipher;
    } cases[] = {
        {"Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
        {"Secret",
         "Attack at dawn",
         {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}},
    };
    for (const auto& c : cases) EXPECT_EQ(Integers(Cipher(c.key, c.plaintext)), c.cipher) << c.key;
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(Rc4, TwiceGivesBackTheInputWithItsHighBits) {
    const Value key = game_testing::List({1, 2, 3, 300});
    const Value data = game_testing::List({0, 65, 255, 300, 70000, 2.75});
    const Value once = Run(kzl_Script_rc4, data, key);
    // The fraction of 2.75 is dropped, and the XOR touches only the lowest 8 bits: 70000 is 273 *
    // 256 + 112, and the 273 passes through both runs unchanged.
    EXPECT_EQ(Integers(Run(kzl_Script_rc4, once, key)), (std::vector<int64_t>{0, 65, 255, 300, 70000, 2}));
    // A key code above 255 acts like its lowest 8 bits.
    EXPECT_EQ(Integers(Run(kzl_Script_rc4, data, game_testing::List({1, 2, 3, 44}))), Integers(once));
    // The inputs are left alone.
    EXPECT_EQ(game_testing::Items(data).size(), 6u);
    EXPECT_EQ(game_testing::Items(key).size(), 4u);
}

TEST_F(Rc4, AnEmptyDataListGivesAnEmptyListAndAnEmptyKeyListIsARuntimeError) {
    EXPECT_TRUE(game_testing::Items(Run(kzl_Script_rc4, game_testing::List({}), game_testing::List({1}))).empty());
    // Checked before the next run, which is the one expected to add an error.
    EXPECT_TRUE(errors.All().empty());
    Run(kzl_Script_rc4, game_testing::List({1}), game_testing::List({}));
    ASSERT_FALSE(errors.All().empty());
    EXPECT_EQ(errors.All().front(), "unable to mod by 0");
}

}  // namespace rc4_test
