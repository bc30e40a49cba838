// The path built-ins as game code calls them, and the PATH chunk written by the data-file writer and loaded back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "datafile/game_data_image.h"
#include "motion/path.h"
#include "motion/path_builtins.h"
#include "motion/path_table.h"
#include "path_writer.h"

namespace path_builtins_test {

using core_testing::Arg;
using core_testing::Result;

// Empties the path table before and after a test, so the first path a test adds has index 0 and
// nothing leaks into the next test.
class PathBuiltins : public testing::Test {
protected:
    void SetUp() override {
        // The leading :: is needed because the fixture has the same name as the function and would
        // hide it.
        core_testing::RegisterOnce("path_add", [] { Function_AddGroup(::PathBuiltins()); });
        Path_FreeAll();
    }
    void TearDown() override { Path_FreeAll(); }

    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    static std::string Text(const char* name, std::initializer_list<Arg> args) {
        Result r = Call(name, args);
        // The text is copied into the returned string while r, which holds the value, is still
        // alive.
        const char* text = Value_GetStringText(&r.v);
        return text != nullptr ? text : "";
    }
    static double Real(const char* name, std::initializer_list<Arg> args = {}) {
        Result r = Call(name, args);
        // Checks the kind before reading the number, so a built-in that sets no real value fails
        // under its own name.
        EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
        return r.v.real;
    }
};

TEST_F(PathBuiltins, BuildAndReadAPath) {
    // Four paths come first so that the expected index is 4 and not 0, a number that an unset
    // result could also show.
    for (int i = 0; i < 4; ++i) Path_Add();
    const double path = Real("path_add");
    EXPECT_EQ(path, 4);
    EXPECT_EQ(Text("path_get_name", {path}), "__newpath4");
    // New paths are closed. Left so, the way back from (100, 50) to (0, 0) would add about 111.8
    // to the length of 150 expected below.
    Call("path_set_closed", {path, 0});
    Call("path_add_point", {path, 0, 0, 100});
    Call("path_add_point", {path, 100, 0, 100});
    // Index 2 equals the count at this moment, the highest index that is accepted, so the point is
    // appended.
    Call("path_insert_point", {path, 2, 100, 50, 100});
    Call("path_insert_point", {path, 4, 1, 1, 100});  // past the count: ignored
    EXPECT_EQ(Real("path_get_number", {path}), 3);
    EXPECT_EQ(Real("path_get_length", {path}), 150);
    // Half of 150 is 75, which still lies on the first leg of 100, so x is 75 and y has not
    // started to change.
    EXPECT_EQ(Real("path_get_x", {path, 0.5}), 75);
    EXPECT_EQ(Real("path_get_y", {path, 1}), 50);
    // At speed 100 the time equals the length, 150, and the argument 0.5 halves it.
    EXPECT_EQ(Real("path_get_time", {path, 0.5}), 75);
    // Index 9 does not exist, so the default point answers: 0 for x and 1 for speed.
    EXPECT_EQ(Real("path_get_point_x", {path, 9}), 0);
    EXPECT_EQ(Real("path_get_point_speed", {path, 9}), 1);
    EXPECT_EQ(Real("path_get_point_y", {path, 2}), 50);
    Call("path_set_precision", {path, 12});
    EXPECT_EQ(Real("path_get_precision", {path}), 8);
    // Kind 2 is neither straight nor smooth and is stored as 0.
    Call("path_set_kind", {path, 2});
    EXPECT_EQ(Real("path_get_kind", {path}), 0);
    Call("path_clear_points", {path});
    EXPECT_EQ(Real("path_get_number", {path}), 0);
}

// A position that is not a number reads the path's start, as one before it does; one past the end reads the end.
TEST_F(PathBuiltins, APositionThatIsNotANumberReadsTheStart) {
    // Path_Fraction asks whether t > 0, which is false for a number that is not one, so it ends at
    // 0; infinity passes and is cut to 1.
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const double path = Real("path_add");
    Call("path_set_closed", {path, 0});
    Call("path_add_point", {path, 10, 20, 50});
    // The speeds differ so that the cases show speed being blended too: halfway between 50 and 150
    // it is 100, at x = 60.
    Call("path_add_point", {path, 110, 20, 150});
    struct Case {
        double position, x, speed;
    };
    for (const Case c : {Case{nan, 10, 50}, Case{-inf, 10, 50}, Case{-1, 10, 50}, Case{0.5, 60, 100},
                         Case{7, 110, 150}, Case{inf, 110, 150}}) {
        EXPECT_EQ(Real("path_get_x", {path, c.position}), c.x) << c.position;
        EXPECT_EQ(Real("path_get_y", {path, c.position}), 20) << c.position;
        EXPECT_EQ(Real("path_get_speed", {path, c.position}), c.speed) << c.position;
    }
}

TEST_F(PathBuiltins, RotateTurnsAboutTheCentre) {
    const double path = Real("path_add");
    // The box runs from 0 to 10, so the centre is (5, 0). The first point is (-5, 0) from there,
    // turns to (0, 5) and lands on (5, 5). As y grows downwards, left moving to below is a
    // counter-clockwise turn.
    Call("path_add_point", {path, 0, 0, 100});
    Call("path_add_point", {path, 10, 0, 100});
    Call("path_rotate", {path, 90});
    EXPECT_EQ(Real("path_get_point_x", {path, 0}), 5);
    EXPECT_EQ(Real("path_get_point_y", {path, 0}), 5);
    EXPECT_EQ(Real("path_get_point_x", {path, 1}), 5);
    EXPECT_EQ(Real("path_get_point_y", {path, 1}), -5);
}

TEST_F(PathBuiltins, MissingPathsAnswerTheirValuesAndReport) {
    RaisedErrors errors;
    // SetUp left the table empty, so index 3 names no path.
    for (const char* getter : {"path_get_number", "path_get_length", "path_get_kind", "path_get_precision"}) {
        EXPECT_EQ(Real(getter, {3}), -1) << getter;
    }
    EXPECT_EQ(Real("path_get_point_x", {3, 0}), -1);
    EXPECT_EQ(Real("path_get_x", {3, 0.5}), -1);
    EXPECT_EQ(Real("path_get_closed", {3}), 0);
    EXPECT_EQ(Real("path_exists", {3}), 0);
    EXPECT_EQ(Text("path_name", {3}), "<undefined>");
    // Confirms that the getters above answer quietly; the edits further down are the ones that
    // report.
    EXPECT_EQ(errors.LastReport(), "");

    // A failed duplicate answers -1, never the id of an existing path.
    const double existing = Real("path_add");
    // Looks for part of the text, so anything the report adds around the message does not matter.
    const auto reported = [&](const char* text) {
        return errors.LastReport().find(text) != std::string::npos;
    };
    // The existing path has index 0, so an answer of 0 here would look like a successful copy.
    EXPECT_EQ(Real("path_duplicate", {7}), -1);
    EXPECT_TRUE(reported("Trying to duplicate non-existing path."));
    EXPECT_EQ(Real("path_delete", {7}), 0);
    EXPECT_TRUE(reported("Trying to delete non-existing path."));
    Call("path_append", {7, existing});
    EXPECT_TRUE(reported("Appending to non-existing path."));
    Call("path_append", {existing, 7});
    EXPECT_TRUE(reported("Appending a non-existing path."));
    // Confirms that the last report comes from the missing source and is not left over from the
    // missing destination before it.
    EXPECT_FALSE(reported("Appending to"));
    // Assigning a path to itself raises two reports, the table's and then the built-in's; this one
    // checks the second.
    Call("path_assign", {existing, existing});
    EXPECT_TRUE(reported("Error assigning a path."));
    EXPECT_EQ(Real("path_delete", {existing}), 1);
    EXPECT_EQ(Real("path_exists", {existing}), 0);
}

// Loads the PATH chunk of a written file; false when the loader found it damaged.
bool LoadPaths(GameDataImage& image) {
    // Stays false as well when the file has no PATH chunk at all, so a true answer means that the
    // loader really ran.
    bool loaded = false;
    GameData_WalkChunks(image, [&](ChunkReader& chunk) {
        if (std::string(chunk.Tag()) == "PATH") loaded = Path_LoadChunk(chunk);
    });
    return loaded;
}

TEST_F(PathBuiltins, PathChunkRoundTrip) {
    datafile::PathInfo square;
    square.name = "pth_square";
    square.kind = 1;
    square.closed = true;
    square.precision = 12;  // a file's precision is kept as written
    square.points = {{0, 0, 100}, {64, 0, 50}, {64, 64, 100}, {0, 64, 100}};
    datafile::PathInfo line;
    line.name = "pth_line";
    line.points = {{10, 20, 100}, {10, 120, 100}};
    datafile::PathInfo empty;
    // An absent path must still take up its index; otherwise pth_line would be found at 1 and not
    // at 2.
    empty.present = false;
    datafile::DataFileWriter writer;
    datafile::WritePaths(writer, {square, empty, line});
    GameDataImage image(writer.Build());
    ASSERT_TRUE(LoadPaths(image));

    // The count covers slots, so the empty one in the middle is included.
    EXPECT_EQ(Path_Count(), 3);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(Path_Find("pth_line"), 2);
    const CPath* a = Path_Get(0);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(Path_GetName(0), "pth_square");
    EXPECT_EQ(a->GetKind(), 1);
    EXPECT_TRUE(a->GetClosed());
    EXPECT_EQ(a->GetPrecision(), 12);
    ASSERT_EQ(a->GetNumber(), 4);
    PathPoint p;
    ASSERT_TRUE(a->GetPoint(1, p));
    EXPECT_EQ(p.x, 64.0f);
    EXPECT_EQ(p.speed, 50.0f);
    const CPath* b = Path_Get(2);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->GetClosed());
    EXPECT_EQ(b->GetLength(), 100.0f);
    // The line runs from y = 20 over a length of 100, so a quarter of the way is 20 + 25 = 45.
    EXPECT_EQ(b->GetPosition(0.25f).y, 45.0f);
}

TEST_F(PathBuiltins, DamagedPathChunksFailTheLoad) {
    datafile::PathInfo line;
    line.name = "pth_line";
    line.points = {{10, 20, 100}, {10, 120, 100}};
    datafile::DataFileWriter writer;
    datafile::WritePaths(writer, {line});
    std::vector<uint8_t> bytes = writer.Build();
    // The point count of the record (body offset 4 + 4 for the table, then 16 into the record) made huge.
    const size_t count = 16 + 8 + 16;
    // This is the highest byte of a little-endian count of 2, which becomes 2^30 + 2. Times 12
    // bytes, that needs more than 32 bits; cut to 32 bits it would be 24, the true size of the two
    // points. The test therefore also covers the 64-bit multiplication in LoadRecord.
    bytes[count + 3] = 0x40;
    GameDataImage image(std::move(bytes));
    // The damage message is printed to standard output, so capturing has to start before the load.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadPaths(image));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Damaged chunk PATH"), std::string::npos);
}

}  // namespace path_builtins_test
