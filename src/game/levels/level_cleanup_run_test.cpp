// The game's own data file run headless with the game's code: in the game room, a played level's leftovers (board
// instances, some switched off by the active region, the transient objects of play, tiles, queued events, chunk
// records) are all gone after the clean-up, and the level machinery is idle.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_tiles.h"
#include "game/legacy/legacy_views.h"
#include "game/legacy/object_depths.h"
#include "game/levels/level_cleanup.h"
#include "game/testing/game_room.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"

namespace level_cleanup_run_test {

using game_testing::Numbers;
using kzl::Value;

constexpr int kMapKind = 1;
constexpr int kListKind = 2;
constexpr int kTileSheet = 237;  // any sprite of the game serves as a tile sheet

class LevelCleanupRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        boards = game_testing::InstancesOf(objects::ObjGameBoard).size();
    }

    double Make(int object, double x = 200, double y = 300) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script_instance_create, x, y, object).Real();
    }
    // Whether the instance is still in the room, switched on or off, and not on its way out.
    static bool Remains(double id) {
        const CInstance* instance = Instance_FindById(static_cast<int32_t>(id));
        return instance != nullptr && (instance->flags & INSTANCE_MARKED) == 0;
    }
    bool Exists(const Value& handle, int kind) {
        kzl::Scope s(controller, controller, "test");
        return static_cast<bool>(fn::ds_exists(s, handle, kind));
    }
    double TileCount() {
        kzl::Scope s(controller, controller, "test");
        const std::vector<double> ids = Numbers(kzl::CallScript(s, kzl_Script_tile_get_ids));
        return ids.size() == 1 && ids[0] < 0 ? 0 : static_cast<double>(ids.size());
    }
    double View(int code) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script___view_get, code, 0).Real();
    }
    void Cleanup() {
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_CleanupLevel);
    }

    // What a played level leaves: every kind of leftover, and the level machinery busy. Answers the instances.
    std::vector<double> PlayedLevel() {
        kzl::Scope s(controller, controller, "test");
        s.Global(var::ViewWidth) = 1024;  // the dialog box's width comes from it
        std::vector<double> made;
        for (double x : {100.0, 900.0, 3000.0, 6000.0}) made.push_back(Make(objects::ObjInvisibleBlock, x));
        for (int object : {objects::ObjInvisibleBlockReserve, objects::ObjFXRain, objects::ObjInvToken,
                           objects::ObjDialog, objects::ObjBubbleFrame, objects::ObjGameTrain}) {
            made.push_back(Make(object));
        }
        // The far blocks switched off, as the active region leaves them, each holding a list its Destroy frees.
        for (size_t i = 2; i < 4; ++i) {
            kzl::SetMember(made[i], var::_SpecList, fn::ds_list_create(s));
            specLists.push_back(kzl::Member(made[i], var::_SpecList));
            fn::instance_deactivate_object(s, made[i]);
        }
        for (double x : {0.0, 32.0, 64.0}) kzl::CallScript(s, kzl_Script_tile_add, kTileSheet, 0, 0, 16, 16, x, 96, 100);
        fn::ds_queue_enqueue(s, s.Global(var::EventQ), 3, 10, 20, 4, 35, 30);
        Value objects;
        Value tiles;
        for (int32_t i = 0; i < 3; ++i) {
            kzl::SetElement(objects, i, fn::ds_map_create(s));
            kzl::SetElement(tiles, i, fn::ds_map_create(s));
        }
        kzl::SetElement(tiles, 3, 0);  // a slot not filled yet
        s.Global(var::CfgObjArr) = objects;
        s.Global(var::CfgTileArr) = tiles;
        for (const Value* records : {&objects, &tiles}) {
            for (double map : Numbers(*records)) {
                if (map != 0) recordMaps.emplace_back(map);
            }
        }
        s.Global(var::PlayerInst) = made[0];
        s.Global(var::ActiveRect) = game_testing::Array({0, 0, 1152, 544, 0, 0, 15232, 0});
        s.Global(var::LevelChunkCount) = 5;
        s.Global(var::IsGameTrainMode) = 1;
        s.Global(var::NewLevelInit) = 1;
        kzl::CallScript(s, kzl_Script___view_set, 0, 0, 640);
        kzl::CallScript(s, kzl_Script___view_set, 1, 0, 32);
        kzl::CallScript(s, kzl_Script___view_set, 9, 0, made[0]);
        return made;
    }

    // The idle state the clean-up leaves, whatever came before.
    void ExpectIdle() {
        EXPECT_EQ(TileCount(), 0);
        EXPECT_TRUE(Exists(Global(var::EventQ), 4));
        kzl::Scope s(controller, controller, "test");
        EXPECT_EQ(fn::ds_queue_size(s, Global(var::EventQ)).Real(), 0);
        EXPECT_EQ(Global(var::PlayerInst).Real(), -4);
        EXPECT_EQ(Global(var::ActiveRect).Real(), 0);
        EXPECT_EQ(View(0), 0);
        EXPECT_EQ(View(1), 0);
        EXPECT_EQ(View(9), -4);
        EXPECT_EQ(Global(var::LevelChunkCount).Real(), 999999999);
        EXPECT_EQ(Numbers(Global(var::LevelChunkNameArr)), std::vector<double>(16, 999999999));
        EXPECT_EQ(Global(var::CfgObjArr).Real(), -4);
        EXPECT_EQ(Global(var::CfgTileArr).Real(), -4);
        EXPECT_EQ(Global(var::IsGameTrainMode).Real(), 0);
        EXPECT_EQ(Global(var::NewLevelInit).Real(), 0);
        for (int object : {objects::ObjGrandParent, objects::ObjInvisibleBlockReserve, objects::ObjFXRain,
                           objects::ObjInvToken, objects::ObjDialog, objects::ObjBubbleFrame, objects::ObjGameTrain}) {
            EXPECT_EQ(fn::instance_number(s, object).Real(), 0) << "object " << object;
        }
        EXPECT_EQ(game_testing::InstancesOf(objects::ObjGameBoard).size(), boards);
    }

    size_t boards = 0;
    std::vector<Value> specLists;
    std::vector<Value> recordMaps;
};

TEST_F(LevelCleanupRun, EveryLeftoverGoesAndTheLevelMachineryIsIdle) {
    const std::vector<double> made = PlayedLevel();
    ASSERT_EQ(TileCount(), 3);
    for (const Value& list : specLists) ASSERT_TRUE(Exists(list, kListKind));
    Cleanup();
    for (double id : made) EXPECT_FALSE(Remains(id)) << id;
    for (const Value& list : specLists) EXPECT_FALSE(Exists(list, kListKind));  // the Destroy events ran
    for (const Value& map : recordMaps) EXPECT_FALSE(Exists(map, kMapKind)) << map.Real();
    ExpectIdle();
}

TEST_F(LevelCleanupRun, ASecondCleanupAndOneWithNoLevelChangeNothing) {
    Cleanup();  // no level built: no instances, no records
    ExpectIdle();
    PlayedLevel();
    Cleanup();
    Cleanup();
    ExpectIdle();
}

// An event queue that has gone (the game ending) is left alone rather than written to.
TEST_F(LevelCleanupRun, AnEventGlobalThatIsNoQueueIsLeftAlone) {
    const Value queue = Global(var::EventQ);
    SetGlobal(var::EventQ, -4);
    Cleanup();
    EXPECT_EQ(Global(var::EventQ).Real(), -4);
    SetGlobal(var::EventQ, queue);
}

}  // namespace level_cleanup_run_test
