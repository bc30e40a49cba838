#include "game/storage/protected_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/storage/code_lists.h"
#include "game/storage/rc4.h"
#include "game/testing/game_code_fixture.h"

namespace protected_save_test {

using game_testing::Text;
using kzl::Value;

class ProtectedSave : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        Global(var::_safe_save_html5mode) = 0;
        scope.emplace(Self(), Self(), "test");
    }
    void TearDown() override {
        scope.reset();
        GameCodeTest::TearDown();
    }
    // The frame the tests call built-ins in.
    kzl::Scope& S() { return *scope; }

    // A new map of text members.
    Value Map(const std::vector<std::pair<const char*, Value>>& members) {
        const Value map = fn::ds_map_create(S());
        for (const auto& [key, value] : members) fn::ds_map_set(S(), map, key, value);
        return map;
    }
    // The members of a map as "key=text of value", in key order.
    std::vector<std::string> Members(const Value& map) {
        std::vector<std::string> members;
        Value key = fn::ds_map_find_first(S(), map);
        for (Value n = 0; n < fn::ds_map_size(S(), map); n += 1) {
            members.push_back(Text(fn::string(S(), key)) + "=" + Text(fn::string(S(), fn::ds_map_find_value(S(), map, key))));
            key = fn::ds_map_find_next(S(), map, key);
        }
        std::sort(members.begin(), members.end());
        return members;
    }
    std::string File(const char* name) { return TempSandbox::Read(sandbox.SaveFolder() + name); }
    // The payload of a saved file: its codes deciphered with the key, as text.
    std::string Payload(const Value& codes, const char* key) {
        return Text(Run(kzl_Script_listToString, Run(kzl_Script_rc4, codes, Run(kzl_Script_stringToList, key))));
    }

    // A file as safe_save writes it, around any JSON text: the text with its digest, enciphered with the key.
    void PutEnciphered(const char* file, const std::string& json, const char* key) {
        const std::string payload = json + Text(fn::sha1_string_utf8(S(), json.c_str()));
        const Value codes =
            Run(kzl_Script_rc4, Run(kzl_Script_stringToList, payload.c_str()), Run(kzl_Script_stringToList, key));
        Run(kzl_Script_list_to_file, file, codes);
    }

    std::optional<kzl::Scope> scope;
};

TEST_F(ProtectedSave, LoadAnswersByWhatTheFileHolds) {
    const Value map = Map({{"name", "Rex"}, {"level", 12}});
    ASSERT_EQ(Run(kzl_Script_safe_save, "save.dat", map, "k3y").Real(), 1);
    game_testing::GameId = 77;  // another device: the identity text holds the game id
    ASSERT_EQ(Run(kzl_Script_safe_save, "other.dat", map, "k3y").Real(), 1);
    game_testing::GameId = 0;
    sandbox.PutGameFile("short.dat", std::string(39, 'x'));
    sandbox.PutGameFile("empty.dat", "");
    PutEnciphered("broken.dat", "{\"name\":\"Rex}", "k3y");  // its digest holds, its JSON does not

    const Value loaded = Run(kzl_Script_safe_load, "save.dat", "k3y");
    ASSERT_GE(loaded.Real(), 0);
    EXPECT_EQ(Members(loaded), (std::vector<std::string>{"level=12", "name=Rex"}));
    const struct {
        const char* file;
        const char* key;
        double result;
    } failures[] = {
        {"save.dat", "key", -2},
        {"other.dat", "k3y", -3},
        {"short.dat", "k3y", -1},
        {"empty.dat", "k3y", -1},
        {"broken.dat", "k3y", -1},
        {"save.dat", "", -2},  // no runtime error for the empty key
    };
    for (const auto& c : failures) EXPECT_EQ(Run(kzl_Script_safe_load, c.file, c.key).Real(), c.result) << c.file;
    const Value fresh = Run(kzl_Script_safe_load, "missing.dat", "k3y");
    EXPECT_TRUE(fn::ds_exists(S(), fresh, 1));
    EXPECT_EQ(fn::ds_map_size(S(), fresh).Real(), 0);
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(errors.LastReport(), "");
}

TEST_F(ProtectedSave, AChangedByteFailsTheCheck) {
    Run(kzl_Script_safe_save, "save.dat", Map({{"a", 1}}), "key");
    std::string bytes = File("save.dat");
    bytes[bytes.size() / 2] ^= 1;
    sandbox.PutGameFile("changed.dat", bytes);
    EXPECT_EQ(Run(kzl_Script_safe_load, "changed.dat", "key").Real(), -2);
}

TEST_F(ProtectedSave, TheBinaryFileIsTheEncipheredJsonAndItsDigest) {
    Run(kzl_Script_safe_save, "save.dat", Map({{"score", 2.5}}), "key");
    const std::string payload = Payload(Run(kzl_Script_file_to_list, "save.dat"), "key");
    EXPECT_EQ(File("save.dat").size(), payload.size());  // one byte per character
    ASSERT_GT(payload.size(), 40u);
    const std::string json = payload.substr(0, payload.size() - 40);
    EXPECT_EQ(payload.substr(json.size()), Text(fn::sha1_string_utf8(S(), json.c_str())));
    // Minified, with the device id and 256 lowercase letters of salt among the members.
    const std::string device = Text(Run(kzl_Script_safe_device_id));
    EXPECT_NE(json.find("\"score\":2.5"), std::string::npos) << json;
    EXPECT_NE(json.find("\"_safeini_devID\":\"" + device + "\""), std::string::npos) << json;
    const size_t salt = json.find("\"_safeini_salt\":\"");
    ASSERT_NE(salt, std::string::npos);
    const std::string letters = json.substr(salt + 17, 256);
    EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    EXPECT_EQ(json[salt + 17 + 256], '"');
}

TEST_F(ProtectedSave, EverySaveHasANewSaltAndTheCallersMapIsUnchanged) {
    const Value map = Map({{"a", "x"}, {"_safeini_salt", "mine"}});
    Run(kzl_Script_safe_save, "one.dat", map, "key");
    Run(kzl_Script_safe_save, "two.dat", map, "key");
    EXPECT_NE(File("one.dat"), File("two.dat"));
    EXPECT_EQ(Members(map), (std::vector<std::string>{"_safeini_salt=mine", "a=x"}));
    // What the caller had under a reserved name is replaced in the file, and gone when it loads.
    EXPECT_EQ(Members(Run(kzl_Script_safe_load, "one.dat", "key")), (std::vector<std::string>{"a=x"}));
}

TEST_F(ProtectedSave, TheBinaryFormRefusesCharactersAboveU00FF) {
    EXPECT_EQ(Run(kzl_Script_safe_save, "wide.dat", Map({{"t", "\xC3\xA9\xE2\x82\xAC"}}), "key").Real(), 0);
    EXPECT_EQ(File("wide.dat"), "<missing>");
    EXPECT_EQ(errors.LastReport(), "");

    ASSERT_EQ(Run(kzl_Script_safe_save, "latin.dat", Map({{"t", "\xC3\xA9"}}), "key").Real(), 1);
    EXPECT_EQ(Members(Run(kzl_Script_safe_load, "latin.dat", "key")), (std::vector<std::string>{"t=\xC3\xA9"}));
}

TEST_F(ProtectedSave, TheTextFormKeepsWholeValues) {
    Run(kzl_Script_safe_save_get_htmlmode, true);
    ASSERT_EQ(Run(kzl_Script_safe_save, "wide.txt", Map({{"t", "\xC3\xA9\xE2\x82\xAC"}}), "key").Real(), 1);
    EXPECT_EQ(Members(Run(kzl_Script_safe_load, "wide.txt", "key")),
              (std::vector<std::string>{"t=\xC3\xA9\xE2\x82\xAC"}));

    // One line, no line end: the list text of the enciphered values, each a 64-bit integer.
    const std::string text = File("wide.txt");
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    const Value codes = fn::ds_list_create(S());
    fn::ds_list_read(S(), codes, text.c_str());
    for (const Value& code : game_testing::Items(codes)) EXPECT_EQ(code.Raw()->kind, VALUE_INT64);
    const std::string payload = Payload(codes, "key");
    EXPECT_NE(payload.find("\"t\":\"\xC3\xA9\xE2\x82\xAC\""), std::string::npos);

    // The same file read as the binary form fails its check.
    Run(kzl_Script_safe_save_get_htmlmode, false);
    EXPECT_EQ(Run(kzl_Script_safe_load, "wide.txt", "key").Real(), -2);
}

// A folder in the file's place opens (a file is held in memory until it is closed) and fails only at the close; a
// place outside the save area does not open at all. Neither form answers success, and a save that can reach its
// file again does.
TEST_F(ProtectedSave, ASaveThatDoesNotReachItsFileAnswersZero) {
    const std::string folder = sandbox.SaveFolder() + "folder.dat";
    const std::string outside = sandbox.Root() + "/outside.dat";
    std::filesystem::create_directory(folder);
    const Value map = Map({{"a", 1}});
    for (const double textForm : {0.0, 1.0}) {
        Global(var::_safe_save_html5mode) = textForm;
        for (const std::string& name : {std::string("folder.dat"), outside}) {
            EXPECT_EQ(Run(kzl_Script_safe_save, name.c_str(), map, "key").Real(), 0) << name << " " << textForm;
        }
        EXPECT_FALSE(std::filesystem::exists(outside));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Nothing went on writing to a handle that did not open.
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(errors.LastReport(), "");

    std::filesystem::remove(folder);
    for (const double textForm : {0.0, 1.0}) {
        Global(var::_safe_save_html5mode) = textForm;
        EXPECT_EQ(Run(kzl_Script_safe_save, "folder.dat", map, "key").Real(), 1) << textForm;
        EXPECT_EQ(Members(Run(kzl_Script_safe_load, "folder.dat", "key")), (std::vector<std::string>{"a=1"}));
    }
}

TEST_F(ProtectedSave, RefusedSavesShowTheirMessage) {
    const Value map = Map({{"a", 1}});
    EXPECT_EQ(Run(kzl_Script_safe_save, "save.dat", map, "").Real(), 0);
    EXPECT_NE(errors.LastReport().find("Safe Save: Encryption key must be provided."), std::string::npos);
    EXPECT_EQ(Run(kzl_Script_safe_save, "save.dat", 12345, "key").Real(), 0);
    EXPECT_NE(errors.LastReport().find("Safe Save: Data map doesn't exist"), std::string::npos);
    EXPECT_EQ(File("save.dat"), "<missing>");
    EXPECT_FALSE(Error_EndedByError);  // neither is fatal
    // A key that is no string passes the test.
    EXPECT_EQ(Run(kzl_Script_safe_save, "save.dat", map, 42).Real(), 1);
    EXPECT_EQ(Members(Run(kzl_Script_safe_load, "save.dat", 42)), (std::vector<std::string>{"a=1"}));
}

TEST_F(ProtectedSave, TheDeviceIdJoinsThePlatformFacts) {
    game_testing::OsType = 6;
    game_testing::OsVersion = 393216;
    game_testing::GameId = 4242;
    const std::string expected = "5318_6_-1_" + Text(fn::os_get_language(S())) + "_" + Text(fn::os_get_region(S())) +
                                 "_393216_" + Text(fn::string(S(), fn::display_get_width(S()))) + "__4242";
    EXPECT_EQ(Text(Run(kzl_Script_safe_device_id)), expected);
    EXPECT_EQ(Text(Run(kzl_Script_safe_device_id)), expected);
}

TEST_F(ProtectedSave, RandomStringsAndTheSwitches) {
    const struct {
        double n;
        size_t length;
    } cases[] = {{0, 0}, {-3, 0}, {2.9, 2}, {256, 256}};
    for (const auto& c : cases) {
        const std::string text = Text(Run(kzl_Script_random_string, c.n));
        EXPECT_EQ(text.size(), c.length) << c.n;
        EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    }
    for (const double a : {0.0, 1.0}) {
        for (const double b : {0.0, 1.0}) EXPECT_EQ(Run(kzl_Script_safe_save_use_aes, a, b).Real(), -1);
    }
    EXPECT_EQ(Run(kzl_Script_safe_save_get_htmlmode, true).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_safe_save_get_htmlmode).Real(), 1);
    EXPECT_EQ(Run(kzl_Script_safe_save_get_htmlmode, 0.4).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_safe_save_get_htmlmode).Real(), 0);
}

}  // namespace protected_save_test
