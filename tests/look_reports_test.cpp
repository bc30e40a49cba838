// The session's tell of look reports, in the game room of the game's own data file: the reports the wild dog's and
// the farmer's records make by their own rule pass; any other report counts, also when an expected one follows it
// before the session looks.
#include "look_reports.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/species/testing/species_creation_room.h"
#include "game_asset_indices.h"

namespace look_reports_test {

using namespace species_testing;

class LookReportsRun : public SpeciesCreationRoom {
protected:
    LookReportsRun() { link = LookReports_Link; }

    // A report the unit makes outside its Create, of the given preset look.
    void ReportFrom(CInstance* unit, int preset) {
        kzl::Scope s(unit, unit, "test");
        s.Global(var::PreseteSpec) = preset;
        kzl::CallScript(s, kzl_Script_LogSpecError);
    }
    void ForgetReportedLook() {
        kzl::Scope s(controller, controller, "test");
        s.Global(var::SavedPresetSpec) = 0;
    }
};

TEST_F(LookReportsRun, TheWildDogOnTheFarmAndTheFarmerOffItReportByTheirRecordsRule) {
    const struct {
        const char* what;
        int kind;
        int biome;
    } cases[] = {
        {"wild dog on the farm", objects::ObjDogWild, kFarm},
        {"farmer in the forest", objects::ObjHuman, kGreenForest},
        {"farmer in the arctic", objects::ObjHuman, kArctic},
    };
    for (const auto& c : cases) {
        ForgetReportedLook();
        Reports().clear();
        LookReports looks;
        ASSERT_NE(Make(c.kind, c.biome), nullptr) << c.what;
        EXPECT_EQ(Reports().size(), 1u) << c.what << ": the game reported";
        EXPECT_EQ(looks.Unexpected(), std::vector<int64_t>{}) << c.what;
    }
}

TEST_F(LookReportsRun, AnyOtherReportCountsThoughAnExpectedOneFollows) {
    LookReports looks;
    CInstance* dog = Make(objects::ObjDogWild, kFarm);
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(looks.Unexpected(), std::vector<int64_t>{});
    // The same unit on the same level, outside its Create.
    ReportFrom(dog, sprites::spr_171_fox);
    EXPECT_EQ(looks.Unexpected(), std::vector<int64_t>{sprites::spr_171_fox});
    ReportFrom(dog, sprites::spr_157_coyote);
    ASSERT_NE(Make(objects::ObjHuman, kGreenForest), nullptr);
    ReportFrom(controller, sprites::spr_185_owl);
    EXPECT_EQ(looks.Unexpected(), (std::vector<int64_t>{sprites::spr_157_coyote, sprites::spr_185_owl}));
    EXPECT_EQ(looks.Unexpected(), std::vector<int64_t>{});
}

}  // namespace look_reports_test
