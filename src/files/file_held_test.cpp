// Files ended by game code in the middle of a built-in that holds them: a text argument's toString closes the file
// the call works on, and may open another, which takes the freed handle (or becomes the open file).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/resource_hold.h"
#include "core/testing/raised_errors.h"
#include "files/file_tables.h"
#include "files/testing/file_calls.h"
#include "files/testing/temp_sandbox.h"
#include "core/testing/to_string_struct.h"

using file_testing::FileCall;
using file_testing::Number;
using file_testing::Text;
using core_testing::ToStringStruct;

namespace file_held_test {

class FileHeldTest : public testing::Test {
protected:
    void TearDown() override {
        FileCall("ini_close");
        FileTables_Reset();
    }

    std::string Saved(const std::string& name) const { return TempSandbox::Read(sandbox.SaveFolder() + name); }

    TempSandbox sandbox;
    RaisedErrors errors;
};

// The text's toString closes the file being written (and, the second time, opens another for writing): the closed
// file keeps what it had, the new one stays empty.
TEST_F(FileHeldTest, AFileClosedByTheTextItIsToTakeTakesNothingAndNorDoesItsSuccessor) {
    for (const bool openAnother : {false, true}) {
        SCOPED_TRACE(openAnother ? "another opened" : "closed only");
        // file_text_write_string, which holds its file by handle.
        const int f = Number(FileCall("file_text_open_write", {"a.txt"}));
        FileCall("file_text_write_string", {f, "before"});
        int made = -1;
        const ToStringStruct text("struct", [&] {
            FileCall("file_text_close", {f});
            if (openAnother) made = Number(FileCall("file_text_open_write", {"b.txt"}));
        });
        FileCall("file_text_write_string", {f, text.value});
        EXPECT_EQ(Saved("a.txt"), "before");
        if (openAnother) {
            ASSERT_EQ(made, f);
            FileCall("file_text_close", {made});
            EXPECT_EQ(Saved("b.txt"), "");
        }
    }
    for (const bool openAnother : {false, true}) {
        SCOPED_TRACE(openAnother ? "legacy, another opened" : "legacy, closed only");
        // file_write_string, which writes to the one open file.
        FileCall("file_open_write", {"c.txt"});
        FileCall("file_write_string", {"before"});
        const ToStringStruct text("struct", [&] {
            FileCall("file_close");
            if (openAnother) FileCall("file_open_write", {"d.txt"});
        });
        FileCall("file_write_string", {text.value});
        EXPECT_EQ(Saved("c.txt"), "before");
        FileCall("file_close");
        if (openAnother) {
            EXPECT_EQ(Saved("d.txt"), "");
        }
    }
}

// Each ini built-in that reads texts of the open file. A text's toString closes the file (and, the second time,
// opens another): the call reads and writes nothing and answers as without a file; the closed file was written as
// it stood, and the new one is as it was opened.
TEST_F(FileHeldTest, AnIniFileClosedByATextArgumentIsLeftAloneAndSoIsTheFileOpenedInItsPlace) {
    sandbox.PutSaveFile("a.ini", "[s]\r\nk=\"a\"\r\n");
    sandbox.PutSaveFile("b.ini", "[s]\r\nk=\"b\"\r\n");
    FileCall("ini_open", {"b.ini"});
    const std::string asMade = Text(FileCall("ini_close"));
    const struct {
        const char* builtin;
        std::function<file_testing::Result(const TaggedValue& s)> call;
    } cases[] = {
        {"ini_write_string", [](const TaggedValue& s) { return FileCall("ini_write_string", {"s", "k", s}); }},
        {"ini_read_string", [](const TaggedValue& s) { return FileCall("ini_read_string", {"s", s, "none"}); }},
        {"ini_key_exists", [](const TaggedValue& s) { return FileCall("ini_key_exists", {"s", s}); }},
        {"ini_section_exists", [](const TaggedValue& s) { return FileCall("ini_section_exists", {s}); }},
        {"ini_key_delete", [](const TaggedValue& s) { return FileCall("ini_key_delete", {"s", s}); }},
        {"ini_section_delete", [](const TaggedValue& s) { return FileCall("ini_section_delete", {s}); }},
    };
    for (const auto& c : cases) {
        for (const bool openAnother : {false, true}) {
            SCOPED_TRACE(std::string(c.builtin) + (openAnother ? ", another opened" : ""));
            FileCall("ini_open", {"a.ini"});
            std::string closedText;
            const ToStringStruct text("k", [&] {
                closedText = Text(FileCall("ini_close"));
                if (openAnother) FileCall("ini_open", {"b.ini"});
            });
            const file_testing::Result answer = c.call(text.value);
            EXPECT_EQ(answer.v.kind, VALUE_UNDEFINED);
            EXPECT_EQ(closedText, "[s]\r\nk=\"a\"\r\n");
            EXPECT_EQ(Saved("a.ini"), "[s]\r\nk=\"a\"\r\n");
            if (openAnother) {
                EXPECT_EQ(Text(FileCall("ini_close")), asMade);
            }
            EXPECT_EQ(Saved("b.ini"), "[s]\r\nk=\"b\"\r\n");
        }
    }
}

// Game code that closes a file runs inside built-ins and passes that hold resources: what it wrote is on disk when
// the close returns, for a file opened again right after, though the closed record is freed only when the hold ends.
TEST_F(FileHeldTest, AFileClosedInsideAHoldIsWrittenAtOnce) {
    const ResourceHold hold;
    const int t = Number(FileCall("file_text_open_write", {"t.txt"}));
    FileCall("file_text_write_string", {t, "text"});
    FileCall("file_text_close", {t});
    EXPECT_EQ(Saved("t.txt"), "text");
    const int b = Number(FileCall("file_bin_open", {"b.bin", 1}));
    FileCall("file_bin_write_byte", {b, 'A'});
    FileCall("file_bin_close", {b});
    EXPECT_EQ(Saved("b.bin"), "A");
    const int r = Number(FileCall("file_bin_open", {"r.bin", 1}));
    FileCall("file_bin_write_byte", {r, 'B'});
    FileCall("file_bin_rewrite", {r});
    EXPECT_EQ(Saved("r.bin"), "B");
    FileCall("file_bin_close", {r});
    EXPECT_EQ(Saved("r.bin"), "");
    FileCall("file_open_write", {"l.txt"});
    FileCall("file_write_string", {"legacy"});
    FileCall("file_close");
    EXPECT_EQ(Saved("l.txt"), "legacy");
    FileCall("ini_open", {"i.ini"});
    FileCall("ini_write_string", {"s", "k", "v"});
    FileCall("ini_close");
    EXPECT_EQ(Saved("i.ini"), "[s]\r\nk=\"v\"\r\n");
}

}  // namespace file_held_test
