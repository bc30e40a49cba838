#include "platform/edit_field.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dialog_text.h"

namespace edit_field_test {

// Characters of 1, 2, 3 and 4 bytes (the last takes two UTF-16 units).
const std::string kA = "a";
const std::string kE = "\xC3\xA9";
const std::string kEuro = "\xE2\x82\xAC";
const std::string kBee = "\xF0\x9F\x90\x9D";

std::string Repeat(const std::string& text, size_t count) {
    std::string repeated;
    for (size_t i = 0; i < count; ++i) repeated += text;
    return repeated;
}

TEST(DialogText, CutsKeepWholeCharactersWithinBytesAndUnits) {
    struct Case {
        const char* what;
        std::string text;
        DialogTextLimit limit;
        size_t keptBytes;
    };
    const Case cases[] = {
        // An entry is read as 4095 UTF-16 units: with one-byte characters that binds first.
        {"4095 ascii fit", Repeat(kA, 4095), kEntryLimit, 4095},
        {"4096 ascii lose one", Repeat(kA, 4096), kEntryLimit, 4095},
        // Three-byte characters meet the 8193-byte buffer first: 2731 of them take exactly 8193 bytes.
        {"8193 bytes fit", Repeat(kEuro, 2731), kEntryLimit, 8193},
        {"8196 bytes lose a whole character", Repeat(kEuro, 2732), kEntryLimit, 8193},
        // Four-byte characters are two units each: 2047 take 4094 units, the 2048th would take 4096.
        {"surrogate pairs count twice", Repeat(kBee, 2048), kEntryLimit, 2047 * 4},
        {"a pair does not fit in one unit left", Repeat(kA, 4094) + kBee, kEntryLimit, 4094},
        // A default is cut to the buffer alone, never inside a character.
        {"default of 8193 bytes", Repeat(kA, 8193), kDefaultLimit, 8193},
        {"default of 8194 bytes", Repeat(kA, 8194), kDefaultLimit, 8193},
        {"default ending in a split character", Repeat(kA, 8192) + kE, kDefaultLimit, 8192},
        // A file name is copied into 260 bytes.
        {"file name of 259 bytes", Repeat(kA, 259), kFileNameLimit, 259},
        {"file name of 260 bytes", Repeat(kA, 260), kFileNameLimit, 259},
        {"file name ending in a split character", Repeat(kA, 257) + kEuro, kFileNameLimit, 257},
        {"a character cut short by the end", "ab" + kEuro.substr(0, 2), kEntryLimit, 2},
    };
    for (const Case& c : cases) {
        const std::string kept = DialogText_Cut(c.text, c.limit);
        EXPECT_EQ(kept.size(), c.keptBytes) << c.what;
        EXPECT_EQ(kept, c.text.substr(0, c.keptBytes)) << c.what;
    }
    EXPECT_EQ(DialogText_Units(kA + kE + kEuro + kBee), 5u);
}

TEST(EditField, TypingAndDeletionMoveByWholeCharacters) {
    EditField field;
    field.Insert("h" + kE + "llo");
    field.MoveLeft();
    field.MoveLeft();
    field.MoveLeft();
    field.Backspace();  // removes the two-byte character
    EXPECT_EQ(field.Text(), "hllo");
    field.Insert(kBee);
    EXPECT_EQ(field.Text(), "h" + kBee + "llo");
    EXPECT_EQ(field.Caret(), 5u);
    field.MoveHome();
    field.Delete();
    field.Delete();
    EXPECT_EQ(field.Text(), "llo");
    field.MoveEnd();
    field.MoveRight();
    field.Delete();
    EXPECT_EQ(field.Caret(), 3u);
    field.MoveHome();
    field.Backspace();
    field.MoveLeft();
    EXPECT_EQ(field.Text(), "llo");
    EXPECT_EQ(field.Caret(), 0u);
}

TEST(EditField, TypingBeyondTheLimitIsRefusedAndADefaultIsCut) {
    EditField field(kEntryLimit);
    field.SetText(Repeat(kA, 5000));
    EXPECT_EQ(field.Text().size(), 4095u);
    field.Backspace();
    EXPECT_TRUE(field.Insert("b"));
    EXPECT_FALSE(field.Insert("c"));
    EXPECT_EQ(field.Text(), Repeat(kA, 4094) + "b");

    // The room left takes whole characters only.
    EditField small({5, 5});
    EXPECT_FALSE(small.Insert("ab" + kEuro + kEuro));
    EXPECT_EQ(small.Text(), "ab" + kEuro);
    small.SetLimit({3, 3});
    EXPECT_EQ(small.Text(), "ab");
    EXPECT_EQ(small.Caret(), 2u);
}

TEST(EditField, AMaskedFieldShowsABulletPerCharacter) {
    EditField secret(kEntryLimit, true);
    secret.SetText("p" + kEuro + kBee);
    const std::string bullet = "\xE2\x80\xA2";
    EXPECT_EQ(secret.Shown(), bullet + bullet + bullet);
    secret.MoveLeft();
    EXPECT_EQ(secret.ShownBeforeCaret(), bullet + bullet);
    EXPECT_EQ(secret.Text(), "p" + kEuro + kBee);
}

}  // namespace edit_field_test
