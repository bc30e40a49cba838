// For tests of the level's placement scripts in the game room of the game's own data file, run headless: a fox as
// the player's animal, a level of 16 sections of 1024 px on the stage from 160 to 480 (each section's chunk room
// being the game room), the units the scripts place found and taken away again, and the scripts called as the
// main controller. Draws can be scripted (scripted_draws.h), and the look wished for each unit made recorded, from
// any point of a test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/levels/placement_area.h"
#include "game/testing/room_instances.h"
#include "game/testing/scripted_draws.h"
#include "game/testing/species_room.h"
#include "game/testing/tapped_builtin.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace game_testing {

class PlacerLevelTest : public SpeciesRoomTest {
public:
    static constexpr double kSections = 16;
    static constexpr double kSectionWidth = 1024;
    static constexpr double kStageTop = 160;
    static constexpr double kStageBottom = 480;

protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetLevel(biome::kGreenForest, 50);
        const std::pair<var::Slot, kzl::Value> level[] = {
            {var::ViewWidth, kSectionWidth},    {var::StageTop, kStageTop},       {var::StageBottom, kStageBottom},
            {var::LevelMaxSections, kSections}, {var::LevelShadowScale, 1},      {var::LevelCatFilter, 0},
            {var::IsGameTrainMode, 0},          {var::LevelPondArray, 0},
        };
        for (const auto& [slot, value] : level) SetGlobal(slot, value);
        kzl::Value chunkRooms;
        for (int section = 0; section < kSections; ++section) kzl::SetElement(chunkRooms, section, rooms::RoomGame);
        SetGlobal(var::LevelChunkNameArr, chunkRooms);
        Seed(11);
        player = CreatePlayers(objects::ObjFox, unit::kAnyLook);
        ASSERT_NE(player, nullptr);
        MakePlayersAnimal(player);
        SpeciesRoomLines().clear();
    }
    // The real draws come back before the game ends.
    void TearDown() override {
        creations.reset();
        draws.reset();
        SpeciesRoomTest::TearDown();
    }

    // From here on the draws answer from Draws().
    void ScriptDraws() {
        draws.emplace();
        draws->Install();
    }
    // From here on each unit made records its object and the look wished for it: the spec its placer was given.
    void RecordWishes() {
        creations.emplace("instance_create_depth", [this](CInstance*, int argc, TaggedValue* args) {
            if (argc > 3) wishes.emplace_back(Value_GetReal(&args[3]), Global(var::PreseteSpec).Real());
        });
    }
    // The looks wished for units of the object since the last clear, each once, in the order first wished.
    std::vector<double> WishesFor(int object) const {
        std::vector<double> looks;
        for (const auto& [made, look] : wishes) {
            if (made == object && std::find(looks.begin(), looks.end(), look) == looks.end()) looks.push_back(look);
        }
        return looks;
    }
    // A script run as the main controller; its result.
    template <typename... A>
    kzl::Value Run(CompiledScript script, const A&... args) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, script, args...);
    }
    // The units of the kinds now on the board, the player's animal left out, in room order.
    std::vector<CInstance*> Units(std::initializer_list<int> kinds) const {
        std::vector<CInstance*> found;
        for (int kind : kinds) {
            for (CInstance* unit : InstancesOf(kind)) {
                if (unit != player) found.push_back(unit);
            }
        }
        return found;
    }
    void RemoveAll(std::initializer_list<int> kinds) const {
        for (CInstance* unit : Units(kinds)) DestroyUnit(unit);
    }
    // Whether the unit stands on a cell of the part of the section the location code names; where it stands when not.
    static testing::AssertionResult StandsAt(CInstance* unit, double location, double section) {
        PlacementArea area = LocationArea(location, section, kSectionWidth, kStageTop, kStageBottom);
        // The placer snaps the cell it draws down onto the grid.
        area.left -= std::fmod(area.left, unit::kCell);
        area.top -= std::fmod(area.top, unit::kCell);
        kzl::Scope u(unit, unit, "test");
        const double x = u.Var(builtin_var::x).Real();
        const double y = u.Var(builtin_var::y).Real();
        if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is outside code " << location << ": ("
                                           << area.left << ", " << area.top << ") to (" << area.right << ", "
                                           << area.bottom << ")";
    }

    CInstance* player = nullptr;
    std::optional<ScriptedDraws> draws;
    std::optional<TappedBuiltin> creations;
    std::vector<std::pair<double, double>> wishes;  // (object, look) of each unit made
};

}  // namespace game_testing
