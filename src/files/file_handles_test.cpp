// The text-file, binary-file and single-file built-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/raised_errors.h"
#include "files/file_tables.h"
#include "files/load_save_file.h"
#include "files/testing/file_calls.h"
#include "files/testing/temp_sandbox.h"

using file_testing::FileCall;
using file_testing::Number;
using file_testing::Real;
using file_testing::TakeLastReport;
using file_testing::Text;

namespace file_handles_test {

// Gives each test a fresh pair of game and save folders and a fresh error collector. The tables of
// open files outlive a test, so TearDown resets them; handles left open would otherwise shift the
// numbers the next test expects. TearDown runs before the members are destroyed, so the folders
// still exist at that moment.
class FileHandlesTest : public testing::Test {
protected:
    void TearDown() override { FileTables_Reset(); }

    // Reads the disk directly instead of going through the built-ins. An absent file comes back as
    // "<missing>", which keeps it apart from an empty one, read as "".
    std::string Saved(const std::string& name) const { return TempSandbox::Read(sandbox.SaveFolder() + name); }

    TempSandbox sandbox;
    RaisedErrors errors;
};

TEST_F(FileHandlesTest, TheThirtySecondOpenFileIsRefused) {
    sandbox.PutGameFile("f.bin", "x");
    struct Case {
        const char* open;
        const char* close;
    };
    for (const Case& c : {Case{"file_text_open_read", "file_text_close"}, Case{"file_bin_open", "file_bin_close"}}) {
        std::vector<int> handles;
        // The same file is opened 31 times at once, since handles count opens and not files. The 0
        // is the mode for file_bin_open; both cases share the call, so file_text_open_read is
        // handed it too.
        for (int i = 0; i < 31; ++i) handles.push_back(Number(FileCall(c.open, {"f.bin", 0})));
        EXPECT_EQ(handles.front(), 1) << c.open;
        EXPECT_EQ(handles.back(), 31) << c.open;
        EXPECT_EQ(TakeLastReport(), "") << c.open;
        EXPECT_EQ(Number(FileCall(c.open, {"f.bin", 0})), -1) << c.open;
        EXPECT_NE(TakeLastReport().find("Cannot open another file (maximum exceeded)."), std::string::npos) << c.open;
        // Handles are reused lowest first.
        FileCall(c.close, {7});
        // The refused open took no slot, so 7 is the single free handle at this point.
        EXPECT_EQ(Number(FileCall(c.open, {"f.bin", 0})), 7) << c.open;
        // The reopened file has number 7 again, which is already in the list, so this loop closes
        // it as well.
        for (int h : handles) FileCall(c.close, {h});
    }
}

TEST_F(FileHandlesTest, TextIsWrittenWithCrLfLineEndsAndNumbersInShortForm) {
    const int h = Number(FileCall("file_text_open_write", {"out/t.txt"}));
    ASSERT_GT(h, 0);
    // The lone "\n" gains a carriage return, while the "\r\n" already there stays as it is and
    // does not become "\r\r\n".
    FileCall("file_text_write_string", {h, "a\nb\r\nc"});
    FileCall("file_text_writeln", {h});
    // Reals keep six significant digits, so 1234567.0 becomes 1.23457e+06, and each is followed by
    // a space that parts it from the next.
    FileCall("file_text_write_real", {h, 1234567.0});
    FileCall("file_text_write_real", {h, 0.5});
    EXPECT_EQ(Saved("out/t.txt"), "<missing>");  // nothing reaches the disk before the close
    FileCall("file_text_close", {h});
    EXPECT_EQ(Saved("out/t.txt"), "a\r\nb\r\nc\r\n1.23457e+06 0.5 ");
}

TEST_F(FileHandlesTest, TextReadsGoByLinesAndNumbers) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows; joined up, "\xBF" would run on into the "12".
    sandbox.PutGameFile("r.txt", "\xEF\xBB\xBF" "12.5 rest\r\nlast");
    const int h = Number(FileCall("file_text_open_read", {"r.txt"}));
    EXPECT_EQ(Real(FileCall("file_text_read_real", {h})), 12.5);
    // The number read stopped right after 12.5, so the space before "rest" still belongs to this
    // string.
    EXPECT_EQ(Text(FileCall("file_text_read_string", {h})), " rest");
    // A string read stops in front of the line end without taking it. A second one therefore gives
    // "", and eoln answers 1 until file_text_readln moves on.
    EXPECT_EQ(Text(FileCall("file_text_read_string", {h})), "");
    EXPECT_EQ(Real(FileCall("file_text_eoln", {h})), 1.0);
    // The answer of file_text_readln includes the line end, which is all that is left of this
    // line. The last line has none, so it comes back as plain "last".
    EXPECT_EQ(Text(FileCall("file_text_readln", {h})), "\r\n");
    EXPECT_EQ(Real(FileCall("file_text_eof", {h})), 0.0);
    EXPECT_EQ(Text(FileCall("file_text_readln", {h})), "last");
    EXPECT_EQ(Real(FileCall("file_text_eof", {h})), 1.0);
    EXPECT_EQ(Text(FileCall("file_text_readln", {h})), "");
    // Writing to a file open for reading is refused.
    FileCall("file_text_write_string", {h, "x"});
    EXPECT_NE(TakeLastReport().find("File not opened for writing."), std::string::npos);
    FileCall("file_text_close", {h});

    // The byte-order mark is skipped by text opens only.
    const int b = Number(FileCall("file_bin_open", {"r.txt", 0}));
    EXPECT_EQ(Real(FileCall("file_bin_read_byte", {b})), 0xEF);
    FileCall("file_bin_close", {b});
}

TEST_F(FileHandlesTest, AWrittenTextFileShadowsTheShippedOneAndAppendingStartsFromIt) {
    sandbox.PutGameFile("log.txt", "shipped\r\n");
    // Appending takes the shipped text as its start but writes the joined result to the save
    // folder, leaving the game folder's file as it was.
    int h = Number(FileCall("file_text_open_append", {"log.txt"}));
    FileCall("file_text_write_string", {h, "more"});
    FileCall("file_text_close", {h});
    EXPECT_EQ(Saved("log.txt"), "shipped\r\nmore");
    EXPECT_EQ(TempSandbox::Read(sandbox.GameFolder() + "log.txt"), "shipped\r\n");

    h = Number(FileCall("file_text_open_read", {"log.txt"}));
    EXPECT_EQ(Text(FileCall("file_text_read_string", {h})), "shipped");
    FileCall("file_text_close", {h});
}

TEST_F(FileHandlesTest, HandleAndStateErrorsAreReported) {
    struct Case {
        const char* builtin;
        // An initializer_list does not own its elements. They last as long as the array below,
        // which is built in place; a Case copied to somewhere that outlives the array would point
        // at dead values.
        std::initializer_list<file_testing::Arg> args;
        const char* message;
    };
    // Handles run from 1 to 31, so 0, 32 and 40 lie outside the range, while the other numbers are
    // in range with nothing open under them.
    const Case cases[] = {
        {"file_text_read_string", {3}, "File is not opened for reading."},
        {"file_text_eof", {0}, "File is not opened for reading."},
        {"file_text_writeln", {40}, "File not opened for writing."},
        {"file_text_close", {32}, "Trying to close text file that has not been opened."},
        {"file_text_close", {5}, ""},
        {"file_bin_position", {1}, "File is not opened."},
        {"file_bin_close", {0}, "Trying to close unopened file."},
        {"file_bin_rewrite", {2}, "Trying to rewrite unopened file."},
    };
    for (const Case& c : cases) {
        FileCall(c.builtin, c.args);
        const std::string report = TakeLastReport();
        // An empty message means the call has to stay quiet: closing text handle 5, in range but
        // not open, reports nothing, whereas 32 is out of range and does.
        if (*c.message == '\0') {
            EXPECT_EQ(report, "") << c.builtin;
        } else {
            EXPECT_NE(report.find(c.message), std::string::npos) << c.builtin;
        }
    }
}

TEST_F(FileHandlesTest, OpensThatFailAnswerMinusOneWithAConsoleLine) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Number(FileCall("file_text_open_read", {"missing.txt"})), -1);
    // This name climbs out of the save folder. Two lines are expected for it, one from the sandbox
    // and one from the failed open.
    EXPECT_EQ(Number(FileCall("file_text_open_write", {"../outside.txt"})), -1);
    EXPECT_EQ(Number(FileCall("file_bin_open", {"missing.bin", 0})), -1);
    EXPECT_EQ(Number(FileCall("file_text_open_from_string", {5})), -1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ERROR!!! :: Failed to open file: missing.txt\n"), std::string::npos);
    EXPECT_NE(printed.find("not allowing file operation"), std::string::npos);
    EXPECT_NE(printed.find("ERROR!!! :: Failed to open file: ../outside.txt\n"), std::string::npos);
    EXPECT_NE(printed.find("Error opening binary file missing.bin\n"), std::string::npos);
    EXPECT_NE(printed.find("ERROR!!! :: wrong type for filename\n"), std::string::npos);
    // The -1 alone would not show whether a file had been made outside the save folder before the
    // call gave up.
    EXPECT_EQ(TempSandbox::Read(sandbox.Root() + "/outside.txt"), "<missing>");
}

TEST_F(FileHandlesTest, ATextFileCanBeReadFromAString) {
    const int h = Number(FileCall("file_text_open_from_string", {"\xEF\xBB\xBFone\ntwo"}));
    // Text given as a string keeps its byte-order mark, unlike text opened from a file, and its
    // lone "\n" comes back unchanged.
    EXPECT_EQ(Text(FileCall("file_text_readln", {h})), "\xEF\xBB\xBFone\n");
    EXPECT_EQ(Text(FileCall("file_text_read_string", {h})), "two");
    FileCall("file_text_close", {h});
}

TEST_F(FileHandlesTest, BinaryFilesReadWriteAndSeek) {
    sandbox.PutGameFile("b.bin", std::string("\x01\x02\x03", 3));
    int h = Number(FileCall("file_bin_open", {"b.bin", 2}));
    FileCall("file_bin_seek", {h, 1});
    EXPECT_EQ(Real(FileCall("file_bin_size", {h})), 3.0);
    EXPECT_EQ(Real(FileCall("file_bin_position", {h})), 1.0);
    EXPECT_EQ(Real(FileCall("file_bin_read_byte", {h})), 2.0);
    // The read moved the position from 1 to 2, so this replaces the third byte. Only the low eight
    // bits are kept: 511 is 0x1FF and is stored as 0xFF.
    FileCall("file_bin_write_byte", {h, 511});
    // Position 5 lies beyond the three bytes. The write there fills bytes 3 and 4 with zeros and
    // stores -1 as 0xFF, making six bytes in all.
    FileCall("file_bin_seek", {h, 5});
    FileCall("file_bin_write_byte", {h, -1});
    // At the end of the file the answer is 0, which a real zero byte would give too; only the
    // report tells them apart.
    EXPECT_EQ(Real(FileCall("file_bin_read_byte", {h})), 0.0);
    EXPECT_NE(TakeLastReport().find("Error reading byte."), std::string::npos);
    FileCall("file_bin_close", {h});
    EXPECT_EQ(Saved("b.bin"), std::string("\x01\x02\xFF\x00\x00\xFF", 6));

    // Mode 1 empties the file; closing without a write leaves it empty. Rewriting empties an open file.
    h = Number(FileCall("file_bin_open", {"b.bin", 1}));
    EXPECT_EQ(Real(FileCall("file_bin_size", {h})), 0.0);
    FileCall("file_bin_read_byte", {h});
    EXPECT_NE(TakeLastReport().find("Error reading byte."), std::string::npos);
    FileCall("file_bin_close", {h});
    EXPECT_EQ(Saved("b.bin"), "");
    h = Number(FileCall("file_bin_open", {"c.bin", 1}));
    FileCall("file_bin_write_byte", {h, 65});
    // Rewriting also takes the position back to the start: 66 lands at byte 0 and the file holds
    // just "B".
    FileCall("file_bin_rewrite", {h});
    FileCall("file_bin_write_byte", {h, 66});
    FileCall("file_bin_close", {h});
    EXPECT_EQ(Saved("c.bin"), "B");
}

TEST_F(FileHandlesTest, FilesOpenForWritingAreWrittenAtShutDown) {
    const int t = Number(FileCall("file_text_open_write", {"t.txt"}));
    FileCall("file_text_write_string", {t, "text"});
    const int b = Number(FileCall("file_bin_open", {"b.bin", 1}));
    FileCall("file_bin_write_byte", {b, 66});
    // Despite its name this writes out binary files as well as text files.
    FileText_CloseAll();
    EXPECT_EQ(Saved("t.txt"), "text");
    EXPECT_EQ(Saved("b.bin"), "B");
}

TEST_F(FileHandlesTest, TheSingleFileInterfaceKeepsCrLfAndGoesThroughTheSandbox) {
    FileCall("file_open_write", {"old.txt"});
    FileCall("file_write_string", {"a\nb"});
    FileCall("file_writeln");
    FileCall("file_write_real", {1.5});
    FileCall("file_close");
    // The single-file interface pads a real to ten characters with four decimals, unlike the short
    // form of file_text_write_real.
    EXPECT_EQ(Saved("old.txt"), "a\r\nb\r\n    1.5000");

    FileCall("file_open_read", {"old.txt"});
    EXPECT_EQ(Text(FileCall("file_read_string")), "a");
    // Getting "b\n" here shows that file_read_string moved past the line end, which
    // file_text_read_string does not do. The "\r\n" on disk is read as "\n".
    EXPECT_EQ(Text(FileCall("file_readln")), "b\n");
    EXPECT_EQ(Real(FileCall("file_read_real")), 1.5);
    FileCall("file_read_real");
    EXPECT_EQ(Real(FileCall("file_eof")), 1.0);
    FileCall("file_write_string", {"x"});
    EXPECT_NE(TakeLastReport().find("File not opened for writing."), std::string::npos);

    testing::internal::CaptureStdout();
    FileCall("file_open_write", {"../escape.txt"});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("not allowing file operation"), std::string::npos);
    FileCall("file_writeln");
    EXPECT_NE(TakeLastReport().find("File not opened for writing."), std::string::npos);
    EXPECT_EQ(TempSandbox::Read(sandbox.Root() + "/escape.txt"), "<missing>");
}

TEST_F(FileHandlesTest, AFileInMemoryReadsSeeksAndWritesBack) {
    sandbox.PutGameFile("m.bin", "0123456789");
    LoadSaveFile* file = LoadSaveFile_Open((sandbox.GameFolder() + "m.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Origin 2 counts back from the end: 10 - 3 = 7. An offset of -3 would land at 13 and is held
    // at 10.
    EXPECT_EQ(LoadSaveFile_Seek(file, 3, 2), 7);
    EXPECT_EQ(LoadSaveFile_Seek(file, -3, 2), 10);
    // Origin 1 is the current position: 10 - 20 is held at 0. The unknown origin 7 also answers 0,
    // and the read below starts from the first byte.
    EXPECT_EQ(LoadSaveFile_Seek(file, -20, 1), 0);
    EXPECT_EQ(LoadSaveFile_Seek(file, 4, 7), 0);
    char bytes[8] = {};
    // The answer counts bytes, 2 * 4 = 8, where fread would count the 4 items.
    EXPECT_EQ(LoadSaveFile_Read(bytes, 2, 4, file), 8);
    EXPECT_EQ(std::string(bytes, 8), "01234567");
    EXPECT_EQ(LoadSaveFile_Read(bytes, 1, 8, file), 2);
    EXPECT_EQ(LoadSaveFile_Read(bytes, 1, 8, file), 0);
    // At the end a single byte reads as 255, the same value as a stored 0xFF, so the value alone
    // does not mark the end.
    EXPECT_EQ(LoadSaveFile_ReadByte(file), 255);
    LoadSaveFile_Close(file);  // opened for reading only: nothing is written
    EXPECT_EQ(Saved("m.bin"), "<missing>");

    file = LoadSaveFile_Open((sandbox.SaveFolder() + "n.bin").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    LoadSaveFile_Write("ab", 1, 2, file);
    LoadSaveFile_Close(file);
    EXPECT_EQ(Saved("n.bin"), "ab");
    EXPECT_EQ(LoadSaveFile_Open((sandbox.SaveFolder() + "none.bin").c_str(), "rb"), nullptr);
}

}  // namespace file_handles_test
