// load_csv and zip_unzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "core/testing/raised_errors.h"
#include "ds/ds_grid.h"
#include "files/csv.h"
#include "files/testing/file_calls.h"
#include "files/testing/temp_sandbox.h"

using file_testing::FileCall;
using file_testing::Number;
using file_testing::TakeLastReport;

namespace csv_zip_test {

// Data structures are freed before and after each test, so no grid passes from one test to
// another, nor in from tests that ran earlier.
class CsvZipTest : public testing::Test {
protected:
    void SetUp() override { DataStructures_FreeAll(); }
    void TearDown() override { DataStructures_FreeAll(); }

    // Writes a zip archive of (name, content) entries at a full path.
    static void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
        int error = 0;
        // ZIP_TRUNCATE discards an archive already at this path, so the result holds just the
        // given entries.
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto& [name, content] : entries) {
            // With 0 as the last argument libzip neither copies nor frees the bytes, and it reads
            // them only in zip_close; the entries must live until then.
            zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
            ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
        }
        ASSERT_EQ(zip_close(archive), 0);
    }

    // A cell without text gives a marker string, because building a std::string from null is
    // undefined.
    static std::string Cell(int grid, int x, int y) {
        const TaggedValue* cell = dsGrids.Find(grid)->Cell(x, y);
        const char* text = Value_GetStringText(cell);
        return text != nullptr ? text : "<not text>";
    }

    TempSandbox sandbox;
    RaisedErrors errors;
};

TEST_F(CsvZipTest, ACsvFileBecomesAGridOfTexts) {
    // The first line gives three fields, as the comma in "a, b" is quoted, so the width is 3. The
    // blank line is skipped, leaving three rows: the second has two fields and the third has four,
    // of which extra is dropped.
    sandbox.PutGameFile("t.csv", "name,\"a, b\",x\r\n\r\n\"say \"\"hi\"\"\",2\nlast,3,4,extra\n");
    const int grid = Number(FileCall("load_csv", {"t.csv"}));
    ASSERT_GE(grid, 0);
    ASSERT_EQ(dsGrids.Find(grid)->Width(), 3);
    ASSERT_EQ(dsGrids.Find(grid)->Height(), 3);
    EXPECT_EQ(Cell(grid, 1, 0), "a, b");
    EXPECT_EQ(Cell(grid, 0, 1), "say \"hi\"");
    EXPECT_EQ(Cell(grid, 1, 1), "2");
    EXPECT_EQ(dsGrids.Find(grid)->Cell(2, 1)->kind, VALUE_REAL);  // a short line leaves its cells as they were
    EXPECT_EQ(Cell(grid, 2, 2), "4");

    // A file of line breaks alone has no lines, so it gives -1 just as a missing file does.
    sandbox.PutGameFile("empty.csv", "\r\n");
    EXPECT_EQ(Number(FileCall("load_csv", {"empty.csv"})), -1);
    EXPECT_EQ(Number(FileCall("load_csv", {"missing.csv"})), -1);
    // A number instead of a name also gives -1, but this case leaves a report as well.
    EXPECT_EQ(Number(FileCall("load_csv", {3})), -1);
    EXPECT_NE(TakeLastReport().find("load_csv - parameter should be a filename"), std::string::npos);
}

TEST_F(CsvZipTest, AnArchiveIsExtractedIntoTheSaveAreaAndNeverOutsideTheDestination) {
    // Taken from the folder out, the first two climbing names would land in the save folder
    // itself, /abs is an absolute path, and the backslash name climbs only where backslashes count
    // as separators.
    MakeZip(sandbox.GameFolder() + "pack.zip", {
                                                    {"ok/a.txt", "A"},
                                                    {"b.txt", "B"},
                                                    {"../evil", "E"},
                                                    {"ok/../../evil2", "E"},
                                                    {"/abs", "E"},
                                                    {"dir\\..\\..\\evil3", "E"},
                                                    {"empty.txt", ""},
                                                });
    testing::internal::CaptureStdout();
    // The result counts the archive's entries, not the files written: all 7 count, though only
    // a.txt and b.txt appear.
    EXPECT_EQ(Number(FileCall("zip_unzip", {"pack.zip", "out"})), 7);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string out = sandbox.SaveFolder() + "out/";
    EXPECT_EQ(TempSandbox::Read(out + "ok/a.txt"), "A");
    EXPECT_EQ(TempSandbox::Read(out + "b.txt"), "B");
    // An entry without content is expected to leave no file behind.
    EXPECT_EQ(TempSandbox::Read(out + "empty.txt"), "<missing>");
    for (const char* escaped : {"evil", "evil2", "evil3"}) {
        EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + escaped), "<missing>") << escaped;
        EXPECT_EQ(TempSandbox::Read(sandbox.Root() + "/" + escaped), "<missing>") << escaped;
    }
    EXPECT_EQ(TempSandbox::Read("/abs"), "<missing>");
    EXPECT_NE(printed.find("UNZIP: Refusing entry outside the destination folder: ../evil\n"), std::string::npos);

    testing::internal::CaptureStdout();
    // An archive that cannot be found gives 0 and a printed message.
    EXPECT_EQ(Number(FileCall("zip_unzip", {"missing.zip", "out"})), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("for decompression\n"), std::string::npos);
}

// An entry's declared size is the archive's word: one declaring 128 MiB for a few hundred bytes of data is read
// in bounded chunks, fails when its data runs out, and the other entries are still extracted.
TEST_F(CsvZipTest, AnEntryDeclaringMoreThanItsDataIsNotExtracted) {
    const std::string path = sandbox.GameFolder() + "liar.zip";
    MakeZip(path, {{"big.txt", std::string(300, 'x')}, {"small.txt", "S"}});
    std::string archive = TempSandbox::Read(path);
    // The first local header and the first central entry hold big.txt's uncompressed size.
    const auto declare = [&archive](size_t at) { archive.replace(at, 4, std::string("\0\0\0\x08", 4)); };
    // The uncompressed size lies 22 bytes into a local header and 24 into a central one. Both are
    // changed so that they agree, and find reaches big.txt's headers because it was added first.
    declare(archive.find("PK\3\4") + 22);
    declare(archive.find("PK\1\2") + 24);
    sandbox.PutGameFile("liar.zip", archive);
    testing::internal::CaptureStdout();
    // Both entries are counted, although big.txt fails.
    EXPECT_EQ(Number(FileCall("zip_unzip", {"liar.zip", "out"})), 2);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("read underflow detected"), std::string::npos);
    const std::string out = sandbox.SaveFolder() + "out/";
    EXPECT_EQ(TempSandbox::Read(out + "big.txt"), "<missing>");
    EXPECT_EQ(TempSandbox::Read(out + "small.txt"), "S");
}

}  // namespace csv_zip_test
