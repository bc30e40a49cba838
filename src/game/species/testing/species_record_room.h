// For run tests that compare species records with their tables: the species room with the level's diversity off
// (so no programme step is stretched) and the level's base vital rates at 1 (so a unit's rates are its record's
// factors), the generator seeded; a unit's variables and lists read back, and the coats that many units of a kind
// come out with, counted.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/species/testing/species_record_readout.h"
#include "game/testing/species_room.h"

namespace species_testing {

class SpeciesRecordRoom : public game_testing::SpeciesRoomTest {
protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        SetGlobal(var::AIDiversity, 0);
        SetGlobal(var::HealthGainRate, 1);
        SetGlobal(var::FoodLossRate, 1);
        SetGlobal(var::HydrationLossRate, 1);
        Seed(5);
    }

    static double Real(CInstance* unit, var::Slot slot) { return game_testing::UnitVar(unit, slot).Real(); }
    static std::vector<double> List(CInstance* unit, var::Slot slot) { return ListEntries(unit, slot); }
    // How often each coat comes out over that many units of the kind made one after another.
    std::map<double, int> CoatsOfCreate(int kind, double wish, int units) {
        std::map<double, int> seen;
        for (int i = 0; i < units; ++i) {
            CInstance* made = Create(kind, wish);
            if (made == nullptr) break;
            ++seen[Real(made, var::_ImageBlend)];
            game_testing::DestroyUnit(made);
        }
        return seen;
    }
    static std::set<double> Keys(const std::map<double, int>& seen) {
        std::set<double> keys;
        for (const auto& [key, count] : seen) keys.insert(key);
        return keys;
    }
};

}  // namespace species_testing
