/*
 * Runs the ini scripts on files in a sandbox and checks what they answer, which messages they
 * show, and what is left in the file and the globals. The scripts share their state through
 * globals, so each test body is a sequence in which every call builds on the ones before it. Shown
 * looks for a message in the last report, while errors.All lists the runtime errors and has to
 * stay empty where none is expected.
 */
#include "game/storage/protected_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "game/game_variables.h"
#include "game/storage/protected_save.h"
#include "game/testing/game_code_fixture.h"

namespace protected_ini_test {

using game_testing::Text;
using kzl::Value;

class ProtectedIni : public game_testing::GameCodeTest {
protected:
    // Initialising here gives each test a known separator and no open ini, whatever the test
    // before it left in the globals.
    void SetUp() override {
        GameCodeTest::SetUp();
        Run(kzl_Script__safe_ini_init);
    }
    std::string File(const char* name) { return TempSandbox::Read(sandbox.SaveFolder() + name); }
    // Whether the last error shown holds the text.
    bool Shown(const std::string& text) { return errors.LastReport().find(text) != std::string::npos; }
    // Drops the last message and its reference, so that a following Shown can only match a message
    // raised since. Otherwise the same text from an earlier call would satisfy it.
    static void ForgetShown() {
        SharedString_Unref(Error_LastText);
        Error_LastText = nullptr;
    }
    // Opens a file with the key, writes the entries section "s" key = value, and closes it.
    void Save(const char* name, const char* key, std::initializer_list<std::pair<const char*, const char*>> entries) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // as failed but runs on.
        ASSERT_EQ(Run(kzl_Script_safe_ini_open, name, key).Real(), 1);
        for (const auto& [k, v] : entries) Run(kzl_Script_safe_ini_write_string, "s", k, v);
        ASSERT_EQ(Run(kzl_Script_safe_ini_close).Real(), 1);
    }
};

TEST_F(ProtectedIni, WhatWasWrittenBeforeClosingReadsBack) {
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "game.ini", "k3y").Real(), 1);  // no file yet
    Run(kzl_Script_safe_ini_write_string, "a", "b", "first");
    // A second write under the same section and key, which has to replace "first".
    Run(kzl_Script_safe_ini_write_string, "a", "b", "x");
    Run(kzl_Script_safe_ini_write_real, "a", "c", 2.5);
    // The kinds are crossed on purpose in these two writes, a number through the string writer and
    // text through the real writer, so that the conversion on writing is covered.
    Run(kzl_Script_safe_ini_write_string, "n", "r", 12);
    Run(kzl_Script_safe_ini_write_real, "n", "t", "12");
    EXPECT_EQ(Run(kzl_Script_safe_ini_close).Real(), 1);
    EXPECT_EQ(Value(Global(var::_safe_ini)).Raw()->kind, VALUE_UNDEFINED);

    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "game.ini", "k3y").Real(), 1);
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "a", "b", "none")), "x");
    EXPECT_EQ(Run(kzl_Script_safe_ini_read_real, "a", "c", 0).Real(), 2.5);
    // The two decimals come from turning the number into text; the line above shows that the
    // stored value is still 2.5.
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "a", "c", "none")), "2.50");
    EXPECT_EQ(Run(kzl_Script_safe_ini_read_real, "n", "r", 0).Real(), 12);
    EXPECT_EQ(Run(kzl_Script_safe_ini_read_real, "n", "t", 0).Real(), 12);
    // A missing key answers the default converted.
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "a", "z", 5)), "5");
    EXPECT_EQ(Run(kzl_Script_safe_ini_read_real, "a", "z", "7").Real(), 7);
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "a", "b").Real(), 1);
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "a", "z").Real(), 0);
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(errors.LastReport(), "");
}

TEST_F(ProtectedIni, AFailedOpenIsReadOnlyAndNeverWritesOverTheFile) {
    Save("game.ini", "right", {{"k", "v"}});
    // The file's content is kept to show after the close that the failed open changed nothing.
    const std::string before = File("game.ini");

    // The load's own code for the wrong key has to come through the open unchanged.
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "game.ini", "wrong").Real(), -2);
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "s", "k", "none")), "none");
    EXPECT_EQ(Run(kzl_Script_safe_ini_section_exists, "s").Real(), 0);
    // A write answers 0 whether or not it stored anything, so the refusal is shown by the message
    // and by the key still missing below.
    EXPECT_EQ(Run(kzl_Script_safe_ini_write_string, "s", "k", "new").Real(), 0);
    EXPECT_TRUE(Shown("Safe INI file is read-only"));
    EXPECT_FALSE(Error_EndedByError);
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "s", "k").Real(), 0);
    // Both scripts take the same arguments here, since the section delete reads only the first.
    // The message is forgotten before each call, so each has to raise its own.
    for (const auto script : {kzl_Script_safe_ini_key_delete, kzl_Script_safe_ini_section_delete}) {
        ForgetShown();
        EXPECT_EQ(Run(script, "s", "k").Real(), 0);
        EXPECT_TRUE(Shown("Safe INI file is read-only"));
    }
    // The 0 says that nothing was saved; the undefined global on the next line shows that the ini
    // was ended all the same.
    EXPECT_EQ(Run(kzl_Script_safe_ini_close).Real(), 0);
    EXPECT_EQ(Value(Global(var::_safe_ini)).Raw()->kind, VALUE_UNDEFINED);
    EXPECT_EQ(File("game.ini"), before);

    // The right key still opens it.
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "game.ini", "right").Real(), 1);
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "s", "k", "none")), "v");

    // A file too short to hold a digest opens read-only with -1.
    sandbox.PutGameFile("short.ini", "tiny");
    // The file lies in the game folder and not in the save folder. The -1 proves that it was found
    // there, since a missing file would open with 1.
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "short.ini", "right").Real(), -1);
    EXPECT_EQ(Run(kzl_Script_safe_ini_close).Real(), 0);
    EXPECT_EQ(TempSandbox::Read(sandbox.GameFolder() + "short.ini"), "tiny");
}

TEST_F(ProtectedIni, AFailedSaveKeepsTheIniOpenWithItsData) {
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "new.ini", "").Real(), 1);
    Run(kzl_Script_safe_ini_write_string, "s", "k", "kept");
    EXPECT_EQ(Run(kzl_Script_safe_ini_close).Real(), 0);
    EXPECT_TRUE(Shown("Safe Save: Encryption key must be provided."));
    // The sandbox reads a file that does not exist as "<missing>", so this shows that the refused
    // save created nothing.
    EXPECT_EQ(File("new.ini"), "<missing>");
    EXPECT_EQ(Run(kzl_Script__safe_ini_is_loaded).Real(), 1);
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "s", "k", "none")), "kept");
}

// A folder in the file's place reads as no file, so the ini opens empty and writable; its close cannot write and
// keeps the ini open with its data, which a close after the folder is gone saves.
TEST_F(ProtectedIni, AnIniWhoseFileCannotBeWrittenStaysOpenUntilItCanBe) {
    const std::string folder = sandbox.SaveFolder() + "game.ini";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "game.ini", "key").Real(), 1);
    Run(kzl_Script_safe_ini_write_string, "s", "k", "kept");
    // The first close fails because the folder occupies the file's name.
    EXPECT_EQ(Run(kzl_Script_safe_ini_close).Real(), 0);
    EXPECT_EQ(Run(kzl_Script__safe_ini_is_loaded).Real(), 1);
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "s", "k", "none")), "kept");

    std::filesystem::remove(folder);
    // Nothing is written to the ini in between: this close works from the record that the failed
    // one left in place.
    EXPECT_EQ(Run(kzl_Script_safe_ini_close).Real(), 1);
    // Opening again replaces the data in memory, so the value read next has to come from the file.
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "game.ini", "key").Real(), 1);
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "s", "k", "none")), "kept");
}

TEST_F(ProtectedIni, SectionsAreThePartBeforeTheFirstSeparator) {
    EXPECT_EQ(Text(Run(kzl_Script__safe_ini_id, "s", "k")), "s_k");
    EXPECT_EQ(Text(Run(kzl_Script__safe_ini_id, 1, 2.5)), "1_2.50");
    EXPECT_EQ(Text(Run(kzl_Script__safe_ini_get_section, "audio_volume")), "audio");
    EXPECT_EQ(Text(Run(kzl_Script__safe_ini_get_key, "audio_volume")), "volume");
    EXPECT_EQ(Text(Run(kzl_Script__safe_ini_get_section, "_k")), "_k");

    Run(kzl_Script_safe_ini_open, "game.ini", "key");
    Run(kzl_Script_safe_ini_write_string, "audio", "volume", "5");
    Run(kzl_Script_safe_ini_write_string, "audio", "music", "on");
    Run(kzl_Script_safe_ini_write_string, "video", "size", "2");
    Run(kzl_Script_safe_ini_write_string, "", "k", "empty section");
    EXPECT_EQ(Run(kzl_Script_safe_ini_section_exists, "audio").Real(), 1);
    // Part of a section's name must not be enough to match it.
    EXPECT_EQ(Run(kzl_Script_safe_ini_section_exists, "aud").Real(), 0);
    EXPECT_EQ(Run(kzl_Script_safe_ini_section_exists, "").Real(), 0);  // "_k" has no part before a separator

    // Deleting a missing key must leave its section's other key alone and stay silent, which the
    // checks at the end of the test confirm.
    Run(kzl_Script_safe_ini_key_delete, "video", "missing");
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "video", "size").Real(), 1);
    // Two keys share this section, so the delete has to remove more than one entry, while the
    // other sections keep theirs.
    Run(kzl_Script_safe_ini_section_delete, "audio");
    EXPECT_EQ(Run(kzl_Script_safe_ini_section_exists, "audio").Real(), 0);
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "audio", "volume").Real(), 0);
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "audio", "music").Real(), 0);
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "video", "size").Real(), 1);
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "", "k").Real(), 1);
    Run(kzl_Script_safe_ini_key_delete, "video", "size");
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "video", "size").Real(), 0);
    // Names holding the separator are only refused on writing.
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "audio_x", "y").Real(), 0);
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(errors.LastReport(), "");
}

TEST_F(ProtectedIni, OpeningAgainDiscardsTheUnsavedIni) {
    Save("game.ini", "key", {{"k", "saved"}});
    Run(kzl_Script_safe_ini_open, "game.ini", "key");
    Run(kzl_Script_safe_ini_write_string, "s", "k", "unsaved");
    // There is no close before this open, so "unsaved" never reaches the file and the earlier
    // value is loaded again.
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "game.ini", "key").Real(), 1);
    EXPECT_EQ(Text(Run(kzl_Script_safe_ini_read_string, "s", "k", "none")), "saved");
}

TEST_F(ProtectedIni, WithNoIniOpenEveryScriptSaysSoAndAnswersZero) {
    const kzl::Value read = Run(kzl_Script_safe_ini_read_string, "s", "k", "default");
    // The kind is checked as well as the value: a string read with no ini open answers a number,
    // not text and not the caller's default.
    EXPECT_EQ(read.Raw()->kind, VALUE_REAL);
    EXPECT_EQ(read.Real(), 0);
    EXPECT_TRUE(Shown("Safe INI file not loaded"));
    EXPECT_FALSE(Error_EndedByError);
    EXPECT_EQ(Run(kzl_Script_safe_ini_write_real, "s", "k", 1).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_safe_ini_close).Real(), 0);
    EXPECT_EQ(Run(kzl_Script__safe_ini_is_loaded).Real(), 0);
}

TEST_F(ProtectedIni, TheFamilySetsItselfUpWhenNothingInitialisedIt) {
    // An undefined separator is what the scripts take as not initialised, so this undoes the
    // fixture's set-up.
    Global(var::_safe_ini_sep) = kzl::Value();
    EXPECT_EQ(Text(Run(kzl_Script__safe_ini_id, "s", "k")), "s_k");
    // The call above has set the separator again, so it is cleared once more to check that opening
    // does the set-up by itself.
    Global(var::_safe_ini_sep) = kzl::Value();
    EXPECT_EQ(Run(kzl_Script_safe_ini_open, "game.ini", "key").Real(), 1);
    EXPECT_EQ(Text(Value(Global(var::_safe_ini_sep))), "_");
}

TEST_F(ProtectedIni, TheSeparatorInANameIsFatalOnWriting) {
    Run(kzl_Script_safe_ini_open, "game.ini", "key");
    // In this fixture the fatal message sets Error_EndedByError and returns, so the script's
    // answer can be checked too.
    EXPECT_EQ(Run(kzl_Script_safe_ini_write_string, "a_b", "k", "v").Real(), 0);
    EXPECT_TRUE(Shown("Safe Save INI: This character is not allowed in Section or Key names: _"));
    EXPECT_TRUE(Error_EndedByError);
    // The flag is global and would outlive this test, so it is cleared by hand.
    Error_EndedByError = false;
    // Confirms that the refused write stored nothing, as its answer of 0 does not tell.
    EXPECT_EQ(Run(kzl_Script_safe_ini_key_exists, "a_b", "k").Real(), 0);
}

}  // namespace protected_ini_test
