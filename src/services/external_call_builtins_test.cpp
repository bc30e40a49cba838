/*
 * Runs the external-call built-ins against real libraries, and extension_get_string against
 * options held in memory. The fixture links the math and C libraries into the program folder, so
 * definitions pass the same folder rule and loading as a game's own libraries. Tests define a
 * function, call it by the id they got and read the last raised error from the fixture. They cover
 * working calls, calls that must reach no function, text forms that change the definitions in
 * mid-call, and refused definitions.
 */
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "files/ini_file.h"
#include "platform/paths.h"
#include "services/options_file.h"
#include "core/testing/to_string_struct.h"

namespace external_call_builtins_test {

using namespace core_testing;

// The file of a system library already loaded into the test program.
std::string LoadedLibraryFile(const char* soname) {
    // RTLD_NOLOAD gives a handle only for a library already in the process. The handle still
    // counts as a reference, which the dlclose below gives back.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return "";
    link_map* map = nullptr;
    std::string file;
    // The link map belongs to the loader, so its path is copied while the handle is still open.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) file = map->l_name;
    dlclose(handle);
    return file;
}

// The C and math libraries stand in for extension libraries: links to them are put in the program folder, named
// after the test, since ctest runs the tests of this fixture at once in processes of their own.
class ExternalCalls : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The order matters: the math library is first and the C library second, in the targets
        // below and in the two accessors.
        m_names = {"ext_test_m_" + test + ".so", "ext_test_c_" + test + ".so"};
        const std::string folder = platform::ExecutableFolder();
        const std::string targets[] = {LoadedLibraryFile("libm.so.6"), LoadedLibraryFile("libc.so.6")};
        for (size_t k = 0; k < m_names.size(); ++k) {
            ASSERT_FALSE(targets[k].empty());
            // A link left by a run that broke off would make create_symlink throw. Removing a file
            // that does not exist is no error.
            std::filesystem::remove(folder + m_names[k]);
            std::filesystem::create_symlink(targets[k], folder + m_names[k]);
        }
        ::testing::internal::CaptureStdout();
    }
    void TearDown() override {
        (void)::testing::internal::GetCapturedStdout();
        // Removes the link itself, not the library it leads to.
        for (const std::string& name : m_names) std::filesystem::remove(platform::ExecutableFolder() + name);
    }

    // The pointers stay valid for the test, as the names do not change after SetUp.
    const char* MathLibrary() const { return m_names[0].c_str(); }
    const char* CLibrary() const { return m_names[1].c_str(); }

    // Each test gets a fixture object of its own, so no report carries over from another test.
    RaisedErrors errors;

private:
    std::vector<std::string> m_names;
};

TEST_F(ExternalCalls, DefineAndCallNumbersAndTexts) {
    // A ".dll" name stands for the shared object of the same name.
    std::string dllName = MathLibrary();
    // Swaps the last three characters, ".so", for ".DLL"; the capitals also check that the suffix
    // is matched whatever its case.
    dllName.replace(dllName.size() - 3, 3, ".DLL");
    // After the name come call type 0, result type 0 (a number), the count 2 and two argument
    // types 0.
    const double power = Real("external_define", {dllName.c_str(), "pow", 0, 0, 2, 0, 0});
    ASSERT_GE(power, 0.0) << errors.LastReport();
    EXPECT_EQ(Real("external_call", {power, 2.0, 10.0}), 1024.0);
    EXPECT_EQ(Real("external_call2", {power, 3.0, 2.0}), 9.0);

    // The numbered forms have no count and put the result type last: three argument types, then
    // the result. fma gives 2 * 3 + 4 = 10.
    const double fma = Real("external_define3", {MathLibrary(), "fma", 0, 0, 0, 0});
    ASSERT_GE(fma, 0.0);
    EXPECT_EQ(Real("external_call3", {fma, 2.0, 3.0, 4.0}), 10.0);

    const double atof = Real("external_define1", {CLibrary(), "atof", 1, 0});
    ASSERT_GE(atof, 0.0);
    EXPECT_EQ(Real("external_call1", {atof, "2.5"}), 2.5);
    EXPECT_EQ(Real("external_call", {atof, 7.0}), 7.0);  // a number passed as a text goes as its text form

    // The link leads to the C library already in the process, so a getenv called through it sees
    // the variable set here.
    setenv("EXT_TEST_VARIABLE", "from the environment", 1);
    const double getenv = Real("external_define", {CLibrary(), "getenv", 0, 1, 1, 1});
    ASSERT_GE(getenv, 0.0);
    EXPECT_EQ(Text("external_call", {getenv, "EXT_TEST_VARIABLE"}), "from the environment");
    // getenv answers null for an unset variable, which DLL_Call turns into the empty text.
    EXPECT_EQ(Text("external_call1", {getenv, "EXT_TEST_NOT_SET"}), "");

    EXPECT_TRUE(errors.LastReport().empty()) << errors.LastReport();
}

TEST_F(ExternalCalls, CallsThatCallNothing) {
    const double power = Real("external_define2", {MathLibrary(), "pow", 0, 0, 0});
    ASSERT_GE(power, 0.0);
    // This -1 comes from external_call itself; the zeros below are DLL_Call's answer when it calls
    // nothing.
    EXPECT_EQ(Real("external_call", {-1, 2.0, 2.0}), -1.0);
    EXPECT_EQ(Real("external_call", {power, 2.0}), 0.0);         // the definition takes two
    EXPECT_EQ(Real("external_call", {power + 100, 2.0, 2.0}), 0.0);  // no such definition
    EXPECT_EQ(Real("external_call1", {power, 2.0}), 0.0);

    Result freed = Call("external_free", {MathLibrary()});
    // external_free writes no result, so the value must still be undefined.
    EXPECT_EQ(freed.v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("external_call", {power, 2.0, 2.0}), 0.0);
    // Defining again adds a record with a new id; the freed id stays dead.
    const double again = Real("external_define2", {MathLibrary(), "pow", 0, 0, 0});
    EXPECT_EQ(Real("external_call2", {again, 2.0, 3.0}), 8.0);
    EXPECT_TRUE(errors.LastReport().empty()) << errors.LastReport();
}

// A text argument's text form runs game code before the function is called: code that frees the library, or
// defines more functions (the table grows), leaves the call with the definition it was given, called only while it
// can be.
TEST_F(ExternalCalls, ATextFormThatFreesOrDefinesLeavesTheCallSound) {
    // A freed library gives 0 even when the function is defined again, because the call holds the
    // old id. Definitions alone leave the call working, so it gives 2.5.
    const struct {
        const char* what;
        bool frees;
        bool defines;
        double answer;
    } cases[] = {
        {"frees the library", true, false, 0.0},
        {"frees it and defines the function again", true, true, 0.0},
        {"defines more functions", false, true, 2.5},
    };
    for (const auto& c : cases) {
        const double atof = Real("external_define1", {CLibrary(), "atof", 1, 0});
        ASSERT_GE(atof, 0.0);
        double made = -1.0;
        // The code in braces runs when the struct's text form is asked for, that is inside
        // external_call1 after the definition was looked up.
        core_testing::ToStringStruct text("2.5", [&] {
            if (c.frees) Call("external_free", {CLibrary()});
            // The growing table may move its pointers, but each record is allocated by itself and
            // keeps its address.
            for (int k = 0; c.defines && k < 20; ++k) made = Real("external_define1", {CLibrary(), "atof", 1, 0});
        });
        EXPECT_EQ(Real("external_call1", {atof, Arg(text.value)}), c.answer) << c.what;
        // The last id made inside the text form must still work once the outer call is over, also
        // where the library was freed just before it was defined again.
        if (c.defines) {
            EXPECT_EQ(Real("external_call1", {made, "4.5"}), 4.5) << c.what;
        }
        // Frees every definition made from this library, so the next case starts without a live
        // one.
        Call("external_free", {CLibrary()});
    }
    EXPECT_TRUE(errors.LastReport().empty()) << errors.LastReport();
}

TEST_F(ExternalCalls, MoreThanSixteenArgumentsAreRefused) {
    // Id 0 and 17 numbers make argc 18. The limit is checked before the id is looked up, so no
    // definition is needed.
    std::vector<Arg> args = {Arg(0.0)};
    for (int k = 0; k < 17; ++k) args.emplace_back(1.0);
    std::vector<TaggedValue*> pointers;
    // Pointers are taken only once the vector is full, since growth would move the elements.
    for (Arg& arg : args) pointers.push_back(&arg.v);
    Result r = CallValues("external_call", pointers);
    EXPECT_EQ(r.v.real, -1.0);
    EXPECT_NE(errors.LastReport().find("external_call() - an external function takes at most 16 arguments"),
              std::string::npos)
        << errors.LastReport();
}

TEST_F(ExternalCalls, DefinitionErrors) {
    const auto defineWith = [](std::vector<Arg> args) {
        std::vector<TaggedValue*> pointers;
        for (Arg& arg : args) pointers.push_back(&arg.v);
        return CallValues("external_define", pointers).v.real;
    };
    // The count agrees with the 17 types, so the argument-number test passes and the limit of 16
    // is what refuses it.
    std::vector<Arg> seventeen = {MathLibrary(), "pow", 0, 0, 17};
    for (int k = 0; k < 17; ++k) seventeen.emplace_back(0);
    std::vector<Arg> mixed = {MathLibrary(), "pow", 0, 0, 5, 0, 0, 1, 0, 0};
    // The second row announces 2 types but gives one: argc is 6 where 7 is needed.
    const struct {
        std::vector<Arg> args;
        const char* message;
    } cases[] = {
        {{MathLibrary(), "pow", 0, 0}, "Wrong number of arguments to external_define()"},
        {{MathLibrary(), "pow", 0, 0, 2, 0}, "Wrong number of arguments to external_define()"},
        {seventeen, "DLL functions can have at most 16 arguments"},
        {mixed, "DLL functions with more than 4 arguments cannot have string arguments"},
        {{"ext_test_missing.so", "pow", 0, 0, 0}, "Error defining an external function."},
        {{MathLibrary(), "no_such_function", 0, 0, 0}, "Error defining an external function."},
        // Only a bare file name of the program folder: a name with a folder part is refused even where it would
        // reach the same file.
        {{(std::string("./") + MathLibrary()).c_str(), "pow", 0, 0, 0}, "Error defining an external function."},
        {{(std::string(".\\") + MathLibrary()).c_str(), "pow", 0, 0, 0}, "Error defining an external function."},
    };
    for (const auto& c : cases) {
        // Clears the last report, so a message left by the case before cannot satisfy the check;
        // the null keeps the released text from being used again.
        SharedString_Unref(Error_LastText);
        Error_LastText = nullptr;
        EXPECT_EQ(defineWith(c.args), -1.0) << c.message;
        EXPECT_NE(errors.LastReport().find(c.message), std::string::npos) << errors.LastReport();
    }
    SharedString_Unref(Error_LastText);
    Error_LastText = nullptr;
    EXPECT_EQ(Real("external_define0", {"ext_test_missing.so", "f", 0}), -1.0);
    EXPECT_NE(errors.LastReport().find("Error defining an external function."), std::string::npos);
}

TEST(ExtensionOptions, ReadFromTheOptionsFile) {
    RaisedErrors errors;
    IniFile options;
    options.FromText("[MyExtension]\r\nkey=\"value\"\r\n");
    // The global points at a local object, so it must be reset before the test ends.
    OptionsFile = &options;
    EXPECT_EQ(Text("extension_get_string", {"MyExtension", "key"}), "value");
    // A missing key in a known section is no error, unlike the unknown section below.
    EXPECT_EQ(Text("extension_get_string", {"MyExtension", "other"}), "<none>");
    EXPECT_TRUE(errors.LastReport().empty());

    EXPECT_EQ(Text("extension_get_string", {"Unknown", "key"}), "");
    EXPECT_NE(errors.LastReport().find("extension_get_string() - Extension not found, extension name not listed "
                                       "with options"),
              std::string::npos);
    EXPECT_EQ(Text("extension_get_string", {"MyExtension"}), "");
    EXPECT_NE(errors.LastReport().find("extension_get_string() - should be passed two parameters"),
              std::string::npos);
    // Ends the use of the local options and sets up the last check, where no options file exists.
    OptionsFile = nullptr;
    EXPECT_EQ(Text("extension_get_string", {"MyExtension", "key"}), "");
}

}  // namespace external_call_builtins_test
