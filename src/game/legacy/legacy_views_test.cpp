// The legacy view reader and writer on view 0 of a running room, whose camera the room made.
#include "game/legacy/legacy_views.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/game_builtins.h"
#include "game/testing/viewer_game.h"
#include "game/utility/view_geometry.h"

namespace legacy_views_test {

using kzl::Value;

// The callbacks capture nothing, so they leave their readings here, in call order, for the test
// body to compare once the game has run.
std::vector<double> Answers;

double Get(kzl::Scope& s, const Value& code) { return kzl::CallScript(s, kzl_Script___view_get, code, 0).Real(); }
// The answer is the property read back after the write, not the value passed in, so one entry
// checks both directions.
double Set(kzl::Scope& s, const Value& code, const Value& value) {
    return kzl::CallScript(s, kzl_Script___view_set, code, 0, value).Real();
}

// Room 2048 x 1200, view 0 showing 1024 x 600 from (512, 40).
class LegacyViews : public testing::Test {
protected:
    // The vector outlives a test, so readings of the previous one would otherwise stand in front
    // of the new ones.
    void SetUp() override { Answers.clear(); }

    game_testing::ViewerGame game;
};

TEST_F(LegacyViews, CameraCodesWriteOneMemberOfAPairAndKeepTheOther) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        for (double code : {0.0, 1.0, 2.0, 3.0}) Answers.push_back(Get(s, code));
        Answers.push_back(Set(s, 2, 800));   // width
        Answers.push_back(Get(s, 3));         // height kept
        Answers.push_back(Set(s, 0, 100));   // x
        Answers.push_back(Get(s, 1));         // y kept
        // Codes are truncated towards zero: 3.9 selects 3, the height, and -0.5 on the next line
        // selects 0, the x position.
        Answers.push_back(Set(s, 3.9, 500));  // height
        Answers.push_back(Set(s, -0.5, 10.3));
        Answers.push_back(Set(s, 5, 70));     // horizontal border
        Answers.push_back(Get(s, 6));         // vertical border kept
        Answers.push_back(Set(s, 8, 4));      // vertical speed
        Answers.push_back(Get(s, 7));         // horizontal speed kept
    };
    game.Run(1);
    // The 10.3 comes back in single precision, hence the cast. The 32 and the last -1 were not
    // written here: they are the camera's own vertical border and horizontal speed, kept while
    // their partners changed.
    EXPECT_EQ(Answers, (std::vector<double>{512, 40, 1024, 600, 800, 600, 100, 40, 500, static_cast<float>(10.3), 70,
                                            32, 4, -1}));
}

TEST_F(LegacyViews, CodesOutsideTheTableAnswerMinusOneAndChangeNothing) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        // -1.5 truncates to -1, which matches no code either, so the three codes give six answers
        // of -1.
        for (double code : {17.0, -1.0, -1.5}) {
            Answers.push_back(Set(s, code, 5));
            Answers.push_back(Get(s, code));
        }
        // Position, size and port are read afterwards; a stray write of the 5 to one of them would
        // show among these eight values.
        for (double code : {0.0, 1.0, 2.0, 3.0, 11.0, 12.0, 13.0, 14.0}) Answers.push_back(Get(s, code));
    };
    game.Run(1);
    EXPECT_EQ(Answers, (std::vector<double>{-1, -1, -1, -1, -1, -1, 512, 40, 1024, 600, 0, 0, 1024, 600}));
}

TEST_F(LegacyViews, ViewCodesActOnTheViewAndCameraCodesOnItsCameraOfTheMoment) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        Answers.push_back(Set(s, 11, 10.6));  // the port is a whole number
        Answers.push_back(Set(s, 16.99, 3));  // surface
        const Value first = fn::view_get_camera(s, 0);
        const Value second = fn::camera_create(s);
        fn::camera_set_view_pos(s, second, 7, 8);
        // The new camera's id is not known beforehand, so the comparison is recorded, as 1,
        // instead of the id.
        Answers.push_back(Set(s, 15, second) == second.Real());
        Answers.push_back(Get(s, 0));
        // The view now uses the second camera, so the write gives that one a y of 50 while the
        // first keeps 40.
        Answers.push_back(Set(s, 1, 50));
        Answers.push_back(fn::camera_get_view_y(s, second).Real());
        Answers.push_back(fn::camera_get_view_y(s, first).Real());
    };
    game.Run(1);
    EXPECT_EQ(Answers, (std::vector<double>{11, 3, 1, 7, 50, 50, 40}));
}

TEST_F(LegacyViews, ViewEdgesFollowTheCameraFromFrameToFrame) {
    game_testing::ViewerStep = [](kzl::Scope& s) {
        // Both edges are read before the camera moves, so the first frame sees 512 and the second
        // 512 + 32 = 544. The lower edge stays at 40 + 600 + 1 = 641, as the move passes the same
        // y again.
        Answers.push_back(kzl::CallScript(s, kzl_Script_VX, 0).Real());
        Answers.push_back(kzl::CallScript(s, kzl_Script_VYH, 1).Real());
        const Value camera = fn::view_get_camera(s, 0);
        fn::camera_set_view_pos(s, camera, fn::camera_get_view_x(s, camera) + 32, 40);
    };
    game.Run(2);
    EXPECT_EQ(Answers, (std::vector<double>{512, 641, 544, 641}));
}

}  // namespace legacy_views_test
