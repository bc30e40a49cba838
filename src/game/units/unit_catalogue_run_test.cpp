// Building the unit catalogue from three kinds in a headless run, and reading it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/board_object_game.h"
#include "game/testing/tapped_builtin.h"
#include "game/units/unit_catalogue.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace unit_catalogue_run_test {

using game_testing::kObjTestBlock;
using game_testing::kObjTestUnit;
using kzl::Value;

// Three kinds: the hare (ObjTestUnit) eats its own kind; the fox eats hares and wolves; the wolf both fights and
// eats hares.
constexpr int kHare = kObjTestUnit;
// Together with the hare these indices give three direct children of ObjParentUnit, so the build
// should find exactly three kinds.
constexpr int kFox = 4;
constexpr int kWolf = 5;
const std::vector<std::pair<int, const char*>> kKinds = {{kFox, "ObjFox"}, {kWolf, "ObjWolf"}};

// Kept at namespace scope because the console hook is a lambda without captures.
std::vector<std::string> Lines;

// Must be called before the game runs; each test takes the hook off again afterwards.
void CollectLines() {
    Lines.clear();
    Console_SetLinkHook([](const char* text) { Lines.emplace_back(text); });
}

// The log lines holding the text.
std::vector<std::string> LinesWith(const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : Lines) {
        // Only the part after the first " - " is kept, so expectations can leave out what the
        // console puts in front of a message.
        if (line.find(text) != std::string::npos) found.push_back(line.substr(line.find(" - ") + 3));
    }
    return found;
}

// The list belongs to whoever receives it; DefineKind hands it to the unit.
Value NewList(kzl::Scope& s, std::initializer_list<int> kinds) {
    const Value list = fn::ds_list_create(s);
    for (int kind : kinds) fn::ds_list_add(s, list, kind);
    return list;
}

std::vector<double> Entries(kzl::Scope& s, const Value& list) {
    std::vector<double> entries;
    for (int i = 0; i < fn::ds_list_size(s, list).Real(); ++i) {
        entries.push_back(fn::ds_list_find_value(s, list, i).Real());
    }
    return entries;
}

// The create event of all three kinds. Values are spread by index so that a mix-up of kinds or
// keys shows: the wolf, index 2, gets family 12, category 0x400 and aggressiveness 50.
void DefineKind(kzl::Scope& s) {
    // The inherited event comes first, since the lists used below are expected to exist by then.
    fn::event_inherited(s);
    const Value kind = s.Var(builtin_var::object_index);
    const int index = kind == kHare ? 0 : kind == kFox ? 1 : 2;
    const char* tags[] = {"Hare", "Fox", "Wolf"};
    s.Self(var::_Tag) = tags[index];
    s.Self(var::_Fam) = 10 + index;
    s.Self(var::_Cat) = 0x100 << index;
    s.Self(var::_AggressivePerc) = 25 * index;
    fn::ds_list_add(s, s.Self(var::_SpecList), 300 + index);
    // The inherited prey and enemy lists are destroyed before their handles are overwritten; the
    // species list is kept and only added to.
    fn::ds_list_destroy(s, s.Self(var::_PreyList));
    fn::ds_list_destroy(s, s.Self(var::_EnemyList));
    if (index == 0) {
        s.Self(var::_PreyList) = NewList(s, {kHare});
        s.Self(var::_EnemyList) = NewList(s, {});
    } else if (index == 1) {
        s.Self(var::_PreyList) = NewList(s, {kHare, kWolf});
        s.Self(var::_EnemyList) = NewList(s, {});
    } else {
        s.Self(var::_PreyList) = NewList(s, {kHare});
        s.Self(var::_EnemyList) = NewList(s, {kHare});
    }
}

struct Build {
    std::vector<double> keys;       // the keys of ds_map_add, in call order
    std::vector<std::vector<double>> predatorLists;
    double kinds = 0;
    // Starts at -1 so that a run that never reaches the count cannot pass the check for 0.
    double unitsLeft = -1;
    double x = 0, y = 0;
    std::vector<std::string> listTexts;  // the hare's keys 6 to 9 as stored
};

// A hare on the board before the build, Diagn on, the catalogue built.
TEST(UnitCatalogueRun, PredatorsAreDerivedAndTheBoardLeftEmpty) {
    // Static, because the callbacks are lambdas without captures; the reset below gives a repeated
    // run a fresh start.
    static Build build;
    build = Build{};
    game_testing::TestUnitCreate = DefineKind;
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        // This hare stands on the board beforehand, so the first clearing pass has one unit to log
        // and destroy.
        kzl::CallScript(s, kzl_Script_instance_create, 64, 64, kHare);
        s.Global(var::Diagn) = 1;
        {
            // The inner block ends the tap right after the build, so only the build's own calls
            // are recorded. Argument 1 of ds_map_add is the key, after the map.
            game_testing::TappedBuiltin tap("ds_map_add", [](CInstance*, int, TaggedValue* args) {
                build.keys.push_back(Value_GetReal(&args[1]));
            });
            kzl::CallScript(s, kzl_Script_MainSetupUnitArr);
        }
        build.unitsLeft = fn::instance_number(s, objects::ObjParentUnit).Real();
        build.x = s.Var(builtin_var::x).Real();
        build.y = s.Var(builtin_var::y).Real();
        const Value catalogue = s.Global(var::ObjUnitArr);
        build.kinds = fn::array_length_1d(s, catalogue).Real();
        for (int kind : {kHare, kFox, kWolf}) {
            // Key 7 is the predator list; the lookup makes a new one, so it is destroyed once its
            // entries are copied.
            const Value list = kzl::CallScript(s, kzl_Script_MainGetUnitArr, kind, 7);
            std::vector<double> predators = Entries(s, list);
            std::sort(predators.begin(), predators.end());  // in the with-iteration's order
            build.predatorLists.push_back(predators);
            fn::ds_list_destroy(s, list);
        }
        // Reads the maps directly, since a lookup would turn keys 6 to 8 into lists and hide the
        // stored text.
        for (int i = 0; i < build.kinds; ++i) {
            const Value map = kzl::Element(catalogue, i);
            if (fn::ds_map_find_value(s, map, 0) != kHare) continue;
            for (int key = 6; key <= 9; ++key) {
                build.listTexts.push_back(game_testing::Text(fn::ds_map_find_value(s, map, key)));
            }
        }
    };
    CollectLines();
    game_testing::RunBoardObjectGame(1, kKinds);
    Console_SetLinkHook(nullptr);

    // In the order hare, fox, wolf: fox and wolf eat hares, nothing eats the fox, and only the fox
    // eats wolves. The hare's appetite for its own kind adds no entry.
    EXPECT_EQ(build.predatorLists, (std::vector<std::vector<double>>{{kFox, kWolf}, {}, {kFox}}));
    EXPECT_EQ(build.kinds, 3);
    std::vector<double> order;
    for (int kind = 0; kind < 3; ++kind) {
        // The build adds tag, family and category as 4, 3, 2, against their numbering; with three
        // kinds that makes 30 calls.
        for (double key : {0, 1, 4, 3, 2, 5, 6, 7, 8, 9}) order.push_back(key);
    }
    EXPECT_EQ(build.keys, order);
    EXPECT_EQ(build.unitsLeft, 0);
    EXPECT_EQ(build.x, -999);
    EXPECT_EQ(build.y, -999);
    // Four texts mean that exactly one map was found for the hare.
    ASSERT_EQ(build.listTexts.size(), 4u);
    for (const std::string& text : build.listTexts) {
        EXPECT_FALSE(text.empty());
        // Even the hare's empty enemy list has to give a text, made up of hexadecimal digits
        // alone.
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
    }
    // Only the hare placed beforehand is logged; the last pass destroys the three temporary units
    // without a line.
    EXPECT_EQ(LinesWith("Dbg UnitArr: ").size(), 1u);
    EXPECT_EQ(LinesWith("Dbg UnitArr: Hare").size(), 1u);
    EXPECT_EQ(LinesWith("Both Enemy And Prey").size(), 1u);
    EXPECT_EQ(LinesWith("[@MainSetupUnitArr() DIAGN: ObjWolf is Both Enemy And Prey for obj: ObjTestUnit]").size(), 1u);
}

// The start values of 0 differ from the -4 expected of the failing lookups, so a skipped lookup
// shows.
struct Lookups {
    double before = 0;
    std::vector<double> hare;  // keys 0 to 5
    std::string tag;
    std::vector<double> prey, enemies;
    double spec = 0;  // whether key 9 is a text
    std::vector<double> first, second;
    double distinct = 0, secondKept = 0;
    double missingKey = 0, notAKind = 0;
};

// Diagn is on for the lookups: only a missing key of a catalogued kind writes a line.
TEST(UnitCatalogueRun, LookupsAnswerCopiesTextsAndMinusFour) {
    static Lookups got;
    got = Lookups{};
    game_testing::TestUnitCreate = DefineKind;
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        // ObjUnitArr is no array yet, so the lookup sees no kinds and answers -4.
        got.before = kzl::CallScript(s, kzl_Script_MainGetUnitArr, kHare, 0).Real();
        kzl::CallScript(s, kzl_Script_MainSetupUnitArr);
        // Switched on only after the build, so the wolf's line about being both enemy and prey is
        // not written and the count of DIAGN lines below covers lookups alone.
        s.Global(var::Diagn) = 1;
        const auto get = [&](int kind, int key) { return kzl::CallScript(s, kzl_Script_MainGetUnitArr, kind, key); };
        // Key 4 is left out because the tag is a text and is read separately.
        for (int key : {0, 1, 2, 3, 5}) got.hare.push_back(get(kHare, key).Real());
        got.tag = game_testing::Text(get(kHare, 4));
        const Value prey = get(kFox, 6);
        const Value enemies = get(kWolf, 8);
        got.prey = Entries(s, prey);
        got.enemies = Entries(s, enemies);
        got.spec = fn::is_string(s, get(kWolf, 9)).Real();
        // Two lookups of the same key must give separate lists: destroying the first has to leave
        // the second there with its entries.
        const Value first = get(kWolf, 7);
        const Value second = get(kWolf, 7);
        got.distinct = first != second;
        got.first = Entries(s, first);
        fn::ds_list_destroy(s, first);
        got.secondKept = fn::ds_exists(s, second, unit::kListKind).Real();
        got.second = Entries(s, second);
        // Key 10 is one past the last key, so the hare's map is found but lacks it.
        got.missingKey = get(kHare, 10).Real();
        got.notAKind = get(kObjTestBlock, 0).Real();
    };
    CollectLines();
    game_testing::RunBoardObjectGame(1, kKinds);
    Console_SetLinkHook(nullptr);

    EXPECT_EQ(got.before, -4);
    // In key order: the object, sprite 0, category 0x100, family 10 and, for key 5, aggressiveness
    // 0.
    EXPECT_EQ(got.hare, (std::vector<double>{kHare, 0, 0x100, 10, 0}));
    EXPECT_EQ(got.tag, "Hare");
    std::sort(got.prey.begin(), got.prey.end());
    EXPECT_EQ(got.prey, (std::vector<double>{kHare, kWolf}));
    EXPECT_EQ(got.enemies, (std::vector<double>{kHare}));
    EXPECT_EQ(got.spec, 1);
    EXPECT_EQ(got.distinct, 1);
    EXPECT_EQ(got.first, (std::vector<double>{kFox}));
    EXPECT_EQ(got.secondKept, 1);
    EXPECT_EQ(got.second, (std::vector<double>{kFox}));
    EXPECT_EQ(got.missingKey, -4);
    EXPECT_EQ(LinesWith("[DIAGN: eUnitProp does not exist: ] [10]").size(), 1u);
    EXPECT_EQ(got.notAKind, -4);
    // The block is in no map, so its lookup gives -4 without a line; the missing key's line is the
    // only one.
    EXPECT_EQ(LinesWith("DIAGN").size(), 1u);
}

}  // namespace unit_catalogue_run_test
