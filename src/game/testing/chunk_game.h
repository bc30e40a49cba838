// For headless runs of the chunk rooms' capture and copy: the game's data file with three chunk rooms made over,
// whose board objects run their parents' events, the species' own not being written yet, and with the bobcat taken
// out of the board objects (no parent); and a fixture that starts it, finds the main controller and keeps every log
// line written.
//
// RoomGreen_0_00 holds the two units and the block of kChunkUnitsAndBlock on its ground tiles; RoomGreen_0_01 an
// ObjVegi and a sprout (kChunkSprout, an object whose parent is ObjVegi); RoomGreen_0_02 nothing, neither
// instances nor tiles.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/console.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/testing/source_path.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_tiles.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "game/testing/unpaced_frames.h"
#include "game_asset_indices.h"
#include "manifest.h"
#include "shell/testing/runner_harness.h"

namespace game_testing {

struct ChunkPlaced {
    int object;
    const char* name;
    int x, y;
};
inline constexpr ChunkPlaced kChunkUnitsAndBlock[] = {
    {objects::ObjVegi, "ObjVegi", 416, 320},
    {objects::ObjVegiFlower, "ObjVegiFlower", 896, 384},
    {objects::ObjBlock96X64Dark, "ObjBlock96X64Dark", 448, 256},
};
inline constexpr const char* kChunkSprout = "ObjTestVegiSprout";

inline const std::vector<uint8_t>& ChunkGameDataFile() {
    static const std::vector<uint8_t> image = [] {
        datafile::Manifest m = datafile::Manifest_Load(
            (core_testing::SourcePath(__FILE__).parent_path() / "../../../assets").lexically_normal().string());
        for (int object : {objects::ObjVegi, objects::ObjVegiFlower, objects::ObjBlock96X64Dark}) {
            m.objects[static_cast<size_t>(object)]->events.clear();
        }
        m.objects[static_cast<size_t>(objects::ObjBobcat)]->parent = -1;
        std::vector<datafile::RoomInstanceInfo>& first = m.rooms[rooms::RoomGreen_0_00].instances;
        std::vector<datafile::RoomInstanceInfo> spare(first.begin() + 3, first.begin() + 5);
        first.resize(3);
        for (size_t i = 0; i < first.size(); ++i) {
            first[i].object = kChunkUnitsAndBlock[i].object;
            first[i].x = kChunkUnitsAndBlock[i].x;
            first[i].y = kChunkUnitsAndBlock[i].y;
        }
        const auto sprout = static_cast<int32_t>(m.objects.size());
        m.objects.emplace_back(TestObject(kChunkSprout, objects::ObjVegi, 206, {}));
        spare[0].object = objects::ObjVegi;
        spare[1].object = sprout;
        m.rooms[rooms::RoomGreen_0_01].instances = spare;
        m.rooms[rooms::RoomGreen_0_02].instances.clear();
        m.rooms[rooms::RoomGreen_0_02].layers.clear();
        return datafile::Manifest_Build(m);
    }();
    return image;
}

// The run raises no error and ends cleanly.
class ChunkGameTest : public testing::Test {
protected:
    void SetUp() override {
        harness.emplace(ChunkGameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        harness->RunFrames(3);
        FindController();
        SetGlobal(var::MsgLog, 0);  // every level written
        Lines().clear();
        Console_SetLinkHook([](const char* text) { Lines().emplace_back(text); });
    }
    void TearDown() override {
        Console_SetLinkHook(nullptr);
        if (harness) {
            EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
            EXPECT_EQ(harness->End(), 0);
        }
    }

    // The room's main controller, after a change of room.
    void FindController() {
        const std::vector<CInstance*> controllers = InstancesOf(objects::ObjMain);
        ASSERT_EQ(controllers.size(), 1u);
        controller = controllers[0];
    }
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::vector<std::string> LinesWith(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos) found.push_back(line);
        }
        return found;
    }
    static kzl::Value Global(var::Slot slot) { return kzl::Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
    static void SetGlobal(var::Slot slot, const kzl::Value& v) { kzl::Slot(GlobalObject, slot) = v; }

    // The current room's tiles in the order tile_get_ids lists them; none for its [-1].
    std::vector<kzl::Value> Tiles() {
        kzl::Scope s(controller, controller, "test");
        const kzl::Value ids = kzl::CallScript(s, kzl_Script_tile_get_ids);
        std::vector<kzl::Value> tiles;
        for (int32_t i = 0; kzl::Value(i) < fn::array_length_1d(s, ids); ++i) {
            if (kzl::Element(ids, i) >= 0) tiles.push_back(kzl::Element(ids, i));
        }
        return tiles;
    }
    // A script called as the main controller.
    template <typename... A>
    kzl::Value Call(CompiledScript script, const A&... args) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, script, args...);
    }

    UnpacedFrames unpaced;
    ScopedDataHome home;
    std::optional<RunnerHarness> harness;
    CInstance* controller = nullptr;  // the main controller
};

}  // namespace game_testing
