/*
 * Drives the ini built-ins by name through FileCall, and in one test the IniFile parser directly,
 * against temporary game and save folders. The open file is state shared between calls: ini_open
 * or ini_open_from_string sets it, the read, write and delete calls act on it, and ini_close gives
 * back its whole text. Tests compare that text with the copies on disk, and look for refusals in
 * the last error report.
 */
#include "files/ini_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/testing/raised_errors.h"
#include "files/testing/file_calls.h"
#include "files/testing/temp_sandbox.h"
#include "platform/file_system.h"

using file_testing::FileCall;
using file_testing::Real;
using file_testing::TakeLastReport;
using file_testing::Text;

namespace ini_file_test {

class IniTest : public testing::Test {
protected:
    // The open file is not a member of the fixture, so one left open would reach the next test.
    // This runs before the sandbox is destroyed, while its folders still exist for a write the
    // close may make.
    void TearDown() override { FileCall("ini_close"); }

    TempSandbox sandbox;
    RaisedErrors errors;
};

TEST_F(IniTest, ReadingTakesQuotesCommentsAndLineEndsAsTheFileHasThem) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        // No value means the key must not be found at all, which differs from a key with an empty
        // text.
        std::optional<std::string> value;
    };
    // An unquoted value ends at a comment and loses its outer blanks: " a b \t;c" gives "a b". A
    // quoted one ends at the next mark of its own kind, so "a"b" gives a. A key with nothing after
    // "=" is not made, and does not take the next line as its value.
    const Case cases[] = {
        {"[s]\r\nk=\"a;b\"\r\n", "s", "k", "a;b"},
        {"[s]\r\nk= a b \t;c\r\n", "s", "k", "a b"},
        {"[s]\r\nk=\"a\"b\"\r\n", "s", "k", "a"},
        {"[s]\r\nk='a\"b'\r\n", "s", "k", "a\"b"},
        {"[s]\r\nk=\r\nv\r\n", "s", "k", std::nullopt},
        {"[s]\r\nk=#x\r\n", "s", "k", std::nullopt},
        {"[s]\r\nk=\"#x\"\r\n", "s", "k", "#x"},
        {"[s]\r\nk=1\r\nk=2\r\n", "s", "k", "2"},
        {"[s]\n;comment\nk=v\n", "s", "k", "v"},
        {"[s]\n#comment\nk=v\n", "s", "k", "v"},
        {"\xEF\xBB\xBF[s]\nk=v", "s", "k", "v"},
        {"k=v\n[s]\nj=w\n", "s", "k", std::nullopt},
        {"[s]\nk=v\n[t", "s", "k", "v"},
        {"[s]\nk=v\n[t", "t", "k", std::nullopt},
        {"[a b]\r\nlong key = value\r\n", "a b", "long key", "value"},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.FromText(c.text);
        const IniKey* key = ini.GetKey(c.section, c.key);
        if (c.value) {
            // Must be an ASSERT, since the next check dereferences the key.
            ASSERT_NE(key, nullptr) << c.text;
            EXPECT_EQ(key->value, *c.value) << c.text;
        } else {
            EXPECT_EQ(key, nullptr) << c.text;
        }
    }
}

TEST_F(IniTest, AWrittenFileHasItsSectionsAndKeysInReverseOrderOfReading) {
    sandbox.PutGameFile("cfg.ini", "[a]\r\nx=\"1\"\r\n[b]\r\ny=\"2\"\r\n");
    FileCall("ini_open", {"cfg.ini"});
    // Writing the value already there still counts as a change, so the close writes the file.
    FileCall("ini_write_string", {"a", "x", "1"});
    EXPECT_EQ(Text(FileCall("ini_close")), "[b]\r\ny=\"2\"\r\n[a]\r\nx=\"1\"\r\n");
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "cfg.ini"), "[b]\r\ny=\"2\"\r\n[a]\r\nx=\"1\"\r\n");
    EXPECT_EQ(TempSandbox::Read(sandbox.GameFolder() + "cfg.ini"), "[a]\r\nx=\"1\"\r\n[b]\r\ny=\"2\"\r\n");

    // The save-area copy is read from now on; a new key comes first in its section; repeated keys all stay.
    FileCall("ini_open", {"cfg.ini"});
    EXPECT_EQ(Text(FileCall("ini_read_string", {"b", "y", "none"})), "2");
    FileCall("ini_write_real", {"a", "z", 1.5});
    // The second reading reverses the order again, so [a] is back in front.
    EXPECT_EQ(Text(FileCall("ini_close")), "[a]\r\nz=\"1.500000\"\r\nx=\"1\"\r\n[b]\r\ny=\"2\"\r\n");
}

TEST_F(IniTest, AFileIsWrittenOnlyWhenItChangedOrOnTheFlushCommand) {
    sandbox.PutGameFile("cfg.ini", "[a]\r\nx=\"1\"\r\n");
    const std::string saved = sandbox.SaveFolder() + "cfg.ini";
    FileCall("ini_open", {"cfg.ini"});
    EXPECT_EQ(Real(FileCall("ini_read_real", {"a", "x", 7})), 1.0);
    FileCall("ini_close");
    EXPECT_EQ(TempSandbox::Read(saved), "<missing>");

    FileCall("ini_open", {"cfg.ini"});
    FileCall("ini_write_string", {"SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"});
    EXPECT_EQ(TempSandbox::Read(saved), "[a]\r\nx=\"1\"\r\n");
    // Any other command stores nothing but counts as a change.
    FileCall("ini_write_string", {"SYSTEM_COMMAND", "OTHER", "1"});
    EXPECT_EQ(Real(FileCall("ini_section_exists", {"SYSTEM_COMMAND"})), 0.0);
    // With the flushed copy gone, a file found after the close can only come from the close
    // itself.
    ASSERT_TRUE(Directory_DeleteRecursive(sandbox.SaveFolder().c_str()));
    FileCall("ini_close");
    EXPECT_EQ(TempSandbox::Read(saved), "[a]\r\nx=\"1\"\r\n");
}

TEST_F(IniTest, FoldersOfARelativeNameAreMadeInTheSaveArea) {
    FileCall("ini_open", {"sub/cfg.ini"});
    FileCall("ini_write_string", {"s", "k", "v"});
    FileCall("ini_close");
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "sub/cfg.ini"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_FALSE(Directory_Exists((sandbox.GameFolder() + "sub").c_str()));
}

TEST_F(IniTest, AnIniFileMadeFromTextNeverTouchesTheDisk) {
    FileCall("ini_open_from_string", {"[s]\nk=v\n"});
    FileCall("ini_write_string", {"s", "j", "w"});
    FileCall("ini_key_delete", {"s", "k"});
    EXPECT_EQ(Text(FileCall("ini_close")), "[s]\r\nj=\"w\"\r\n");
    // The first close let go of the file, so a second one has no text to give.
    EXPECT_EQ(Text(FileCall("ini_close")), "");
}

TEST_F(IniTest, TextsThatWouldBreakTheFileAreRefusedOrQuotedSoTheyReadBackWhole) {
    FileCall("ini_open", {"cfg.ini"});
    FileCall("ini_write_string", {"s", "quoted", "say \"hi\""});
    EXPECT_EQ(TakeLastReport(), "");
    // The rows put a break in the value, the key and the section in turn; the last has no break
    // but both kinds of mark.
    const std::string refused[][3] = {
        {"s", "k", "line\nbreak"}, {"s", "k", "cr\rhere"}, {"s", "new\nkey", "v"},
        {"new\r\nsection", "k", "v"}, {"s", "k", "both \" and '"},
    };
    for (const auto& r : refused) {
        FileCall("ini_write_string", {r[0].c_str(), r[1].c_str(), r[2].c_str()});
        EXPECT_NE(TakeLastReport().find("Trying to write a line break, or a value with both kinds of quotation mark"),
                  std::string::npos)
            << r[2];
    }
    // The refused writes left neither a key nor a section behind.
    EXPECT_EQ(Text(FileCall("ini_close")), "[s]\r\nquoted='say \"hi\"'\r\n");
    FileCall("ini_open", {"cfg.ini"});
    EXPECT_EQ(Text(FileCall("ini_read_string", {"s", "quoted", ""})), "say \"hi\"");
    EXPECT_EQ(Real(FileCall("ini_key_exists", {"s", "k"})), 0.0);
}

TEST_F(IniTest, WithNoFileOpenTheBuiltinsReportAndReadsGiveTheirDefault) {
    struct Case {
        const char* builtin;
        // The list does not own its elements. They live as long as the table because each Case is
        // initialized in place with braces; a Case returned from a helper would dangle.
        std::initializer_list<file_testing::Arg> args;
        const char* message;
    };
    const Case cases[] = {
        {"ini_read_string", {"s", "k", "d"}, "Trying to read from undefined INI file"},
        {"ini_key_exists", {"s", "k"}, "Trying to read from undefined INI file"},
        {"ini_section_exists", {"s"}, "Trying to read from undefined INI file"},
        {"ini_write_string", {"s", "k", "v"}, "Trying to write to undefined INI file"},
        {"ini_write_real", {"s", "k", 1}, "Trying to write to undefined INI file"},
        {"ini_key_delete", {"s", "k"}, "Trying to change undefined INI file"},
        {"ini_section_delete", {"s"}, "Trying to change undefined INI file"},
    };
    for (const Case& c : cases) {
        // This includes ini_read_string, whose default "d" is not given back; ini_read_real below
        // does give its default.
        EXPECT_TRUE(ds_testing::IsUndefined(FileCall(c.builtin, c.args))) << c.builtin;
        EXPECT_NE(TakeLastReport().find(c.message), std::string::npos) << c.builtin;
    }
    EXPECT_EQ(Real(FileCall("ini_read_real", {"s", "k", 4.5})), 4.5);
    EXPECT_NE(TakeLastReport().find("Trying to read from undefined INI file"), std::string::npos);
    EXPECT_EQ(Ini_ReadReal("s", "k", 2.5), 2.5);
}

TEST_F(IniTest, ReadingBuiltinsAnswerFromTheOpenFile) {
    // The direct entries and the built-ins share one open file, so either can read what the other
    // opened or wrote.
    Ini_OpenFromString("[s]\nn=12abc\nt=text\n");
    EXPECT_EQ(Text(FileCall("ini_read_string", {"s", "t", "d"})), "text");
    EXPECT_EQ(Text(FileCall("ini_read_string", {"s", "missing", 5})), "5");
    // Only the leading number of "12abc" counts.
    EXPECT_EQ(Real(FileCall("ini_read_real", {"s", "n", 0})), 12.0);
    EXPECT_EQ(Real(FileCall("ini_key_exists", {"s", "t"})), 1.0);
    EXPECT_EQ(Real(FileCall("ini_section_exists", {"x"})), 0.0);
    FileCall("ini_section_delete", {"s"});
    EXPECT_EQ(Real(FileCall("ini_section_exists", {"s"})), 0.0);
    Ini_WriteReal("r", "v", 0.25);
    EXPECT_EQ(Ini_ReadReal("r", "v", 0), 0.25);
}

}  // namespace ini_file_test
