/*
 * Checks the machine queries against set inputs: locale variables, files in a temporary folder and
 * a fake URL opener. LocaleVariables and Platform_SetUrlOpener change state of the whole process,
 * so each test that uses them puts it back before it ends. The density and kernel version tests
 * read the real machine instead and check only what holds with no display and on a kernel from 3.0
 * on.
 */
#include "platform/platform_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"

namespace platform_info_test {

// Sets the locale variables for one test and puts the old values back.
class LocaleVariables {
public:
    LocaleVariables(const char* all, const char* messages, const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The flag tells a variable that was empty from one that was not set. The value is
            // copied because setenv may invalidate the pointer from getenv.
            m_saved.emplace_back(value != nullptr ? value : "", value != nullptr);
        }
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~LocaleVariables() {
        // Relies on m_saved being filled in the order of kNames.
        for (size_t i = 0; i < 3; ++i) Set(kNames[i], m_saved[i].second ? m_saved[i].first.c_str() : nullptr);
    }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Null removes the variable; an empty string sets it to empty, a case the tests need to tell
    // apart.
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, bool>> m_saved;
};

TEST(PlatformInfo, LanguageAndRegionFollowTheLocalePrecedence) {
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
        const char* region;
    } cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "fr", "FR"},
        {"de_AT.UTF-8", "es_ES", "fr_FR.UTF-8", "de", "AT"},  // LC_ALL wins
        {"", "es_MX.UTF-8", "fr_FR", "es", "MX"},            // an empty variable counts as unset
        {nullptr, nullptr, "pt_BR@latin", "pt", "BR"},
        {nullptr, nullptr, "nb_NO.UTF-8", "no", "NO"},
        {nullptr, nullptr, "haw_US", "haw", "US"},           // three-letter codes are in the table too
        {nullptr, nullptr, "xx_YY.UTF-8", "--", "YY"},       // a language the table does not hold
        {nullptr, nullptr, "C", "--", ""},
        {nullptr, nullptr, "C.UTF-8", "--", ""},
        {nullptr, nullptr, nullptr, "--", ""},
    };
    for (const auto& c : cases) {
        // Lives for one turn of the loop, so each case starts from the variables as they were
        // before the test.
        LocaleVariables locale(c.all, c.messages, c.lang);
        SCOPED_TRACE(c.lang != nullptr ? c.lang : "(none)");
        EXPECT_EQ(Platform_GetLanguage(), c.language);
        EXPECT_EQ(Platform_GetRegion(), c.region);
    }
}

// Nothing here starts SDL's video, so both calls take the default before any display is asked.
TEST(PlatformInfo, WithoutADisplayTheDensityIs96) {
    EXPECT_EQ(Platform_GetDpiX(), 96.0);
    EXPECT_EQ(Platform_GetDpiY(), 96.0);
}

TEST(PlatformInfo, TheMachineIdentifierIsTheFilesFirstLine) {
    platform_testing::TempFolder folder;
    const std::string path = folder.Path() + "/machine-id";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is read.
    std::ofstream(path) << "0123456789abcdef0123456789abcdef\n";
    EXPECT_EQ(Platform_ReadMachineId(path.c_str()), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Platform_ReadMachineId((folder.Path() + "/missing").c_str()), "NOT SUPPORTED");
    // Creates a file with no content: it opens, but has no first line to read.
    std::ofstream(folder.Path() + "/empty");
    EXPECT_EQ(Platform_ReadMachineId((folder.Path() + "/empty").c_str()), "NOT SUPPORTED");
}

TEST(PlatformInfo, TheSystemVersionIsTheKernelsMajorAndMinor) {
    const double version = Platform_GetOSVersion();
    // Also fails on the -1 that stands for an unreadable version.
    EXPECT_GE(version, 3 * 65536.0);
}

TEST(PlatformInfo, AddressesAreNormalised) {
    const struct {
        const char* url;
        const char* expected;
    } cases[] = {
        {"http://example.com/a/b", "http://example.com/a/b"},
        {"http:\\\\example.com\\a\\b", "http://example.com/a/b"},
        {"http://example.com//a///b", "http://example.com/a/b"},
        {"http:///example.com", "http://example.com"},
        {"//example.com", "/example.com"},
        {"https://x.org/?q=a://b//c", "https://x.org/?q=a://b/c"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform_NormaliseURL(c.url), c.expected) << c.url;
}

// What FakeOpener was given, one argument vector for each call, in order.
std::vector<std::vector<std::string>> g_started;

bool FakeOpener(const std::vector<std::string>& arguments) {
    g_started.push_back(arguments);
    return true;
}

TEST(PlatformInfo, OnlyWebAddressesReachTheOpenerAsOneArgument) {
    g_started.clear();
    Platform_SetUrlOpener(FakeOpener);
    std::string failure;
    // Spaces and shell characters must arrive unchanged inside the one argument.
    EXPECT_EQ(Platform_OpenURL("https://example.com/a b;$(rm -rf ~)&x=1", &failure), 0);
    // Passes only because the backslashes are turned before the scheme is checked. The scheme is
    // matched without regard to case but handed on as written.
    EXPECT_EQ(Platform_OpenURL("HTTP:\\\\example.com\\page", &failure), 0);
    // The first four and the empty one fail the scheme check; the two with quotes or a line break
    // pass it and fail the character check.
    const char* refused[] = {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.com", "example.com",
                             "http://example.com/\"quoted\"", "http://example.com/\nnext", ""};
    for (const char* url : refused) {
        // Cleared so that a reason left by the previous address cannot satisfy the check below.
        failure.clear();
        EXPECT_EQ(Platform_OpenURL(url, &failure), 1) << url;
        EXPECT_FALSE(failure.empty()) << url;
    }
    EXPECT_EQ(Platform_OpenURL(nullptr, &failure), 1);
    Platform_SetUrlOpener(nullptr);
    const std::vector<std::vector<std::string>> expected = {
        {"xdg-open", "https://example.com/a b;$(rm -rf ~)&x=1"},
        {"xdg-open", "HTTP://example.com/page"},
    };
    // Comparing the whole list also proves that no refused address reached the opener.
    EXPECT_EQ(g_started, expected);
}

TEST(PlatformInfo, AnOpenerThatCannotStartIsAFailure) {
    // The address itself is accepted, so the failure can come only from the opener's answer.
    Platform_SetUrlOpener([](const std::vector<std::string>&) { return false; });
    std::string failure;
    EXPECT_EQ(Platform_OpenURL("http://example.com", &failure), 1);
    EXPECT_NE(failure.find("xdg-open"), std::string::npos);
    Platform_SetUrlOpener(nullptr);
}

}  // namespace platform_info_test
