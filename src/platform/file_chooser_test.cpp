/*
 * Checks the file chooser against a small folder tree made on disk anew for each test. The same
 * tree serves the listing, the parsing and stepping of filters, and the decision on an entered
 * name. Most checks drive the chooser directly; two build the dialog form around it and look up
 * the type button or the edit field among the form's controls. The chooser outlives the form in
 * both, and its state is read back after the form is used.
 */
#include "platform/file_chooser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"

namespace file_chooser_test {

using platform_testing::TempFolder;

// A folder with two sub-folders (one hidden), text files, an image and a hidden file.
class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this stop an empty folder path would turn "b.txt" into "/b.txt", and the files
        // below would be aimed at the root of the disk.
        ASSERT_FALSE(m_folder.Path().empty());
        Directory_CreateRecursive((Path("levels") + "/old").c_str());
        Directory_CreateRecursive(Path(".cache").c_str());
        // The upper-case "A.TXT" shows that "*.txt" matches whatever the case. The list names
        // "levels/one.txt" too, so the folders have to be made before this loop.
        for (const char* name : {"b.txt", "A.TXT", "notes.md", "picture.png", ".hidden.txt", "levels/one.txt"}) {
            std::ofstream(Path(name)) << "x";
        }
    }
    std::string Path(const std::string& name) const { return m_folder.Path() + "/" + name; }

    TempFolder m_folder;
};

TEST_F(Chooser, TheListingShowsFoldersFirstThenTheFilesTheFirstFilterLetsThrough) {
    FileChooser chooser(FileChooser::kOpen, "Text|*.txt;*.md|All|*.*", "", m_folder.Path());
    EXPECT_EQ(chooser.Folder(), m_folder.Path());
    // ".cache" and ".hidden.txt" are missing because hidden entries are left out, "picture.png"
    // because neither pattern of the first pair matches it.
    const std::vector<std::string> expected = {"../", "levels/", "A.TXT", "b.txt", "notes.md"};
    EXPECT_EQ(chooser.Entries(), expected);
    EXPECT_EQ(chooser.FilterText(), "Text (*.txt;*.md)");

    chooser.Show("levels");
    EXPECT_EQ(chooser.Entries(), (std::vector<std::string>{"../", "old/", "one.txt"}));
    chooser.Show("../");
    EXPECT_EQ(chooser.Folder(), m_folder.Path());
    // A name that is no folder leaves the chooser where it was.
    chooser.Show("no such folder");
    EXPECT_EQ(chooser.Folder(), m_folder.Path());

    FileChooser everything(FileChooser::kOpen, "", "", m_folder.Path());
    // An empty filter lets every visible file through: "../", "levels/" and the four files A.TXT,
    // b.txt, notes.md and picture.png make six.
    EXPECT_EQ(everything.Entries().size(), 6u);
    FileChooser root(FileChooser::kOpen, "", "", "/");
    // The root has no parent to go to, so the listing must not start with the parent entry.
    EXPECT_NE(root.Entries().front(), "../");
}

TEST_F(Chooser, PatternsAndTheDefaultExtensionComeFromTheFirstFilter) {
    struct Case {
        const char* filter;
        std::vector<std::string> patterns;
        const char* extension;
    };
    // The extension comes from the first pattern alone: "*.png; *.jpg" gives "png", and the blank
    // after the semicolon is dropped. "*.*" and "*" name no extension, and a filter without a
    // pattern falls back to "*".
    const Case cases[] = {
        {"Levels|*.lvl|All|*.*", {"*.lvl"}, "lvl"},
        {"Pictures|*.png; *.jpg", {"*.png", "*.jpg"}, "png"},
        {"All|*.*", {"*.*"}, ""},
        {"All|*|Text|*.txt", {"*"}, ""},
        {"Saves|save?.dat", {"save?.dat"}, "dat"},
        {"no pattern", {"*"}, ""},
        {"", {"*"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileChooser::Patterns(c.filter), c.patterns) << c.filter;
        EXPECT_EQ(FileChooser::DefaultExtension(c.filter), c.extension) << c.filter;
    }
}

// Each description and pattern pair of the filter can be applied; the form's type button steps through them.
TEST_F(Chooser, EveryEntryOfTheFilterCanBeApplied) {
    FileChooser chooser(FileChooser::kOpen, "Text|*.txt;*.md|Pictures|*.png|All|*.*|Nothing given", "",
                        m_folder.Path());
    // The last description has no pattern after it but still counts as an entry, with "*" as its
    // pattern. The loop below indexes four expectations, so a wrong count ends the test here.
    ASSERT_EQ(chooser.FilterCount(), 4);
    const struct {
        const char* text;
        std::vector<std::string> files;
    } expected[] = {
        {"Text (*.txt;*.md)", {"A.TXT", "b.txt", "notes.md"}},
        {"Pictures (*.png)", {"picture.png"}},
        {"All (*.*)", {"A.TXT", "b.txt", "notes.md", "picture.png"}},
        {"Nothing given (*)", {"A.TXT", "b.txt", "notes.md", "picture.png"}},
    };
    DialogForm form = FileChooser_Form(chooser, "Open", [](const std::string&, const std::string&) { return false; });
    // The button's id is found by its caption, and -1 stands for not found.
    int typeButton = -1;
    for (const DialogControl& control : form.Controls()) {
        if (control.kind == DialogControl::kButton && control.text == "Type") typeButton = control.id;
    }
    ASSERT_NE(typeButton, -1);
    // Each round checks first and presses afterwards, so the four presses run 0, 1, 2, 3 and back
    // to 0.
    for (int32_t index = 0; index < 4; ++index) {
        std::vector<std::string> entries = {"../", "levels/"};
        entries.insert(entries.end(), expected[index].files.begin(), expected[index].files.end());
        EXPECT_EQ(chooser.FilterIndex(), index);
        EXPECT_EQ(chooser.FilterText(), expected[index].text);
        EXPECT_EQ(chooser.Entries(), entries) << expected[index].text;
        form.Press(typeButton);
    }
    EXPECT_FALSE(form.Closed());
    EXPECT_EQ(chooser.FilterIndex(), 0) << "the last entry steps back to the first";
    // An index past the last entry is ignored and keeps the current one.
    chooser.SelectFilter(7);
    EXPECT_EQ(chooser.FilterIndex(), 0);
}

TEST_F(Chooser, AnEnteredNameIsChosenShownOrRefused) {
    struct Case {
        const char* what;
        FileChooser::Mode mode;
        std::string name;
        FileChooser::Outcome outcome;
        std::string chosen;
    };
    // For a save the default extension is added before the look at the disk: "b" becomes "b.txt",
    // which exists, so the outcome is the question about overwriting and not a new file "b".
    const Case cases[] = {
        {"open an existing file", FileChooser::kOpen, "b.txt", FileChooser::kChosen, Path("b.txt")},
        {"open a relative path with backslashes", FileChooser::kOpen, "levels\\one.txt", FileChooser::kChosen,
         Path("levels/one.txt")},
        {"open an absolute path", FileChooser::kOpen, Path("notes.md"), FileChooser::kChosen, Path("notes.md")},
        {"open a missing file", FileChooser::kOpen, "missing.txt", FileChooser::kRefused, ""},
        {"a folder is shown", FileChooser::kOpen, "levels/", FileChooser::kFolderShown, ""},
        {"nothing entered", FileChooser::kOpen, "  ", FileChooser::kRefused, ""},
        {"save a new file gets the default extension", FileChooser::kSave, "new", FileChooser::kChosen,
         Path("new.txt")},
        {"save keeps an extension given", FileChooser::kSave, "new.dat", FileChooser::kChosen, Path("new.dat")},
        {"save into a missing folder", FileChooser::kSave, "nowhere/new.txt", FileChooser::kRefused, ""},
        {"save over an existing file asks first", FileChooser::kSave, "b", FileChooser::kAskOverwrite,
         Path("b.txt")},
    };
    for (const Case& c : cases) {
        // A new chooser for each case keeps the folder shown by "levels/" from becoming the base
        // of the names that follow.
        FileChooser chooser(c.mode, "Text|*.txt", "", m_folder.Path());
        EXPECT_EQ(chooser.Accept(c.name), c.outcome) << c.what;
        if (c.outcome == FileChooser::kChosen || c.outcome == FileChooser::kAskOverwrite) {
            EXPECT_EQ(chooser.Chosen(), c.chosen) << c.what;
        }
        if (c.outcome == FileChooser::kFolderShown) {
            EXPECT_EQ(chooser.Folder(), Path("levels")) << c.what;
        }
    }
    FileChooser saving(FileChooser::kSave, "Text|*.txt", "", m_folder.Path());
    EXPECT_EQ(saving.Accept("b.txt"), FileChooser::kAskOverwrite);
    EXPECT_NE(saving.Message().find("b.txt already exists"), std::string::npos);
    // The second argument is the user's yes to overwriting; the same name without it asked first.
    EXPECT_EQ(saving.Accept("b.txt", true), FileChooser::kChosen);
    FileChooser opening(FileChooser::kOpen, "", "", m_folder.Path());
    EXPECT_EQ(opening.Accept("gone.txt"), FileChooser::kRefused);
    EXPECT_EQ(opening.Message(), "File not found: gone.txt");
}

TEST_F(Chooser, TheFileNameIsCutToItsBufferAndTheFieldHolds259Units) {
    // The euro sign takes three bytes in UTF-8 but one UTF-16 unit, which tells a limit in bytes
    // from a limit in units.
    const std::string euro = "\xE2\x82\xAC";
    const std::string name = std::string(257, 'n') + euro + "tail";
    FileChooser chooser(FileChooser::kSave, "", name, m_folder.Path());
    // The initial name is limited to 259 bytes. The euro sign would fill bytes 258 to 260, so it
    // is dropped whole instead of being split, and 257 letters remain. The next check shows that
    // 259 plain letters still fit.
    EXPECT_EQ(chooser.InitialName(), std::string(257, 'n'));
    EXPECT_EQ(FileChooser(FileChooser::kSave, "", std::string(259, 'n'), "").InitialName().size(), 259u);

    DialogForm form = FileChooser_Form(chooser, "Save As", [](const std::string&, const std::string&) { return false; });
    EditField* field = nullptr;
    for (const DialogControl& control : form.Controls()) {
        // The pointer leads into the form's own control, so it is good only as long as the form
        // lives.
        if (control.kind == DialogControl::kEdit) field = &form.Find(control.id)->edit;
    }
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Text(), std::string(257, 'n'));
    // The field counts units: 257 letters and two euro signs make 259, although they take 263
    // bytes. The field is then full and refuses one more letter.
    EXPECT_TRUE(field->Insert(euro + euro));
    EXPECT_FALSE(field->Insert("x"));
    EXPECT_EQ(DialogText_Units(field->Text()), 259u);
}

}  // namespace file_chooser_test
