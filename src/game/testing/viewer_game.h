// For tests of game scripts that read the running room: a headless game of one room with view 0 enabled, one
// instance of ObjViewer (object 0, no sprite), whose Create and Step events run the bodies a test gives, and
// instances of ObjBlock (object 1, the 16 x 16 block sprite) where the test puts them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/testing/game_code_fixture.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace game_testing {

inline std::function<void(kzl::Scope&)> ViewerCreate;
inline std::function<void(kzl::Scope&)> ViewerStep;

namespace detail {

inline void ViewerEvent(const std::function<void(kzl::Scope&)>& body, CInstance* self, CInstance* other,
                        const char* name) {
    kzl::Scope s(self, other, name);
    if (body) body(s);
}

inline constexpr CompiledFunction kViewerFunctions[] = {
    {"kzl_Object_ObjViewer_Create_0",
     [](CInstance* self, CInstance* other) { ViewerEvent(ViewerCreate, self, other, "kzl_Object_ObjViewer_Create_0"); },
     nullptr},
    {"kzl_Object_ObjViewer_Step_0",
     [](CInstance* self, CInstance* other) { ViewerEvent(ViewerStep, self, other, "kzl_Object_ObjViewer_Step_0"); },
     nullptr},
};

}  // namespace detail

struct ViewerGame {
    int32_t roomWidth = 2048;
    int32_t roomHeight = 1200;
    datafile::RoomViewInfo view = [] {
        datafile::RoomViewInfo v;
        v.visible = true;
        v.x = 512;
        v.y = 40;
        v.width = v.portWidth = 1024;
        v.height = v.portHeight = 600;
        return v;
    }();
    std::pair<int32_t, int32_t> viewer{0, 0};
    std::vector<std::pair<int32_t, int32_t>> blocks;

    // Runs the game for the frames; the bodies are forgotten afterwards.
    void Run(int frames) const {
        TestGame game;
        game.header.roomOrder = {0};
        datafile::ObjectDefinition viewerObject, block;
        viewerObject.name = "ObjViewer";
        viewerObject.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 0, 1}};
        block.name = "ObjBlock";
        block.sprite = 0;
        game.objects = {viewerObject, block};
        std::vector<int32_t> objects{0};
        objects.resize(blocks.size() + 1, 1);
        datafile::RoomInfo room = TestRoom("room0", objects, 100001);
        room.width = roomWidth;
        room.height = roomHeight;
        room.viewsEnabled = true;
        room.views = {view};
        std::tie(room.instances[0].x, room.instances[0].y) = viewer;
        for (size_t i = 0; i < blocks.size(); ++i) std::tie(room.instances[i + 1].x, room.instances[i + 1].y) = blocks[i];
        RunFunctions = detail::kViewerFunctions;
        {
            RunnerHarness harness(TestGame_BuildWithBlockSprite(game, room), RunLink, {"-headless"});
            EXPECT_TRUE(harness.Started());
            if (harness.Started()) harness.RunFrames(frames);
            harness.End();
        }
        ViewerCreate = nullptr;
        ViewerStep = nullptr;
    }
};

}  // namespace game_testing
