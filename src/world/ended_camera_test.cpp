// A camera destroyed by its own update script, which may make another camera under its id: the update touches
// neither, and the camera the script made is as it made it.
#include <gtest/gtest.h>

#include "world/camera.h"
#include "world/script.h"
#include "world/testing/layer_room.h"

namespace ended_camera_test {

bool g_makeNew = false;  // the script also makes a camera
int32_t g_camera = -1;   // the camera updated
int32_t g_made = -1;     // the camera the script made

TaggedValue& DestroyUpdated(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    core_testing::Call("camera_destroy", {g_camera});
    if (g_makeNew) {
        g_made = static_cast<int32_t>(core_testing::Real("camera_create", {}));
        core_testing::Call("camera_set_view_pos", {g_made, 7, 8});
    }
    return result;
}

const CompiledFunction kFunctions[] = {{"destroy_updated", nullptr, DestroyUpdated}};

class EndedCameraTest : public LayerRoomTest {
protected:
    EndedCameraTest() : LayerRoomTest(kFunctions) {}
};

TEST_F(EndedCameraTest, ACameraItsUpdateScriptDestroyedIsLeftAloneAndSoIsTheOneMadeUnderItsId) {
    GameDataImage image;
    LoadScripts(image, {{"scr_destroy", 0}});
    CameraManager().RefreshSlots();
    for (const bool makeNew : {false, true}) {
        SCOPED_TRACE(makeNew ? "destroyed and another made" : "destroyed");
        g_makeNew = makeNew;
        CCamera* camera = CameraManager().CreateCamera();
        g_camera = camera->GetID();
        camera->UpdateScript = 0;
        camera->ViewX = 40;
        camera->Update();
        if (!makeNew) {
            EXPECT_EQ(CameraManager().GetCamera(g_camera), nullptr);
            continue;
        }
        EXPECT_EQ(g_made, g_camera) << "the new camera takes the freed id";
        const CCamera* made = CameraManager().GetCamera(g_made);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ViewX, 7.0f);
        EXPECT_EQ(made->ViewY, 8.0f);
        EXPECT_EQ(made->UpdateScript, -1);
        core_testing::Call("camera_destroy", {g_made});
    }
    CameraManager().EndRoom();
    Script_Free();
}

}  // namespace ended_camera_test
