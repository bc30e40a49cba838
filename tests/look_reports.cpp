#include "look_reports.h"

#include <cmath>
#include <utility>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/species/dogs_and_fox.h"
#include "game/species/grizzly_farmer_owl.h"
#include "game/species/level_biomes.h"

namespace {

// The reported look before and after each report a record made by its own rule, in order, until they are read.
std::vector<std::pair<double, double>> g_expectedReports;

kzl::Value Global(var::Slot slot) { return kzl::Value(kzl::Slot(GlobalObject, slot)); }

double ReportedLook() { return Global(var::SavedPresetSpec).Real(); }

bool OnFarmLevel() { return Global(var::LevelBiom) == level_biome::kFarm; }

// Runs the Create event; a report it makes is the record's own when expected.
void Watch(CompiledEvent create, bool expected, CInstance* self, CInstance* other) {
    const double before = ReportedLook();
    create(self, other);
    const double after = ReportedLook();
    if (expected && after != before) g_expectedReports.emplace_back(before, after);
}

void WildDogCreate(CInstance* self, CInstance* other) {
    const bool playersAnimal = static_cast<bool>(Global(var::PlayerCreationFlag));
    Watch(kzl_Object_ObjDogWild_Create_0, !playersAnimal && OnFarmLevel(), self, other);
}

void FarmerCreate(CInstance* self, CInstance* other) {
    Watch(kzl_Object_ObjHuman_Create_0, !OnFarmLevel(), self, other);
}

}  // namespace

void LookReports_Link(CompiledCodeLink* link) {
    Code_GetCompiledLink(link);
    static std::vector<CompiledFunction> functions;
    functions.assign(link->functions, link->functions + link->compiledFunctionCount);
    for (CompiledFunction& function : functions) {
        if (function.event == kzl_Object_ObjDogWild_Create_0) function.event = WildDogCreate;
        if (function.event == kzl_Object_ObjHuman_Create_0) function.event = FarmerCreate;
    }
    link->functions = functions.data();
}

LookReports::LookReports() : m_accounted(ReportedLook()) { g_expectedReports.clear(); }

std::vector<int64_t> LookReports::Unexpected() {
    std::vector<int64_t> looks;
    // A report changes the reported look: a change that no expected report accounts for came from another one.
    for (const auto& [before, after] : g_expectedReports) {
        if (before != m_accounted) looks.push_back(std::llround(before));
        m_accounted = after;
    }
    g_expectedReports.clear();
    const double now = ReportedLook();
    if (now != m_accounted) looks.push_back(std::llround(now));
    m_accounted = now;
    return looks;
}
