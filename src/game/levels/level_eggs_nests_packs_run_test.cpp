// The egg, nest and pack placers in the game room of the game's own data file, run headless: which special egg a
// level still lacks, which nests follow the player's kind and the section's draw, and the parts of the section a
// pack spreads over.
#include "game/levels/level_eggs_nests_packs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "core/builtin_function.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/placer_level.h"
#include "game/testing/replaced_builtins.h"
#include "game_asset_indices.h"

namespace level_eggs_nests_packs_run_test {

using game_testing::UnitVar;

constexpr double kSection = 5;
constexpr int kSpecialA = sprites::spr_166_special_egg;
constexpr int kSpecialB = sprites::spr_167_special_egg;

// irandom_range answers the test's queue first, then draws as usual.
std::deque<double>& QueuedRanges() {
    static std::deque<double> queued;
    return queued;
}
BuiltinRoutine& RealRange() {
    static BuiltinRoutine real = nullptr;
    return real;
}
void QueuedRange(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args) {
    if (QueuedRanges().empty()) {
        RealRange()(result, self, other, argc, args);
        return;
    }
    Value_InitReal(&result, QueuedRanges().front());
    QueuedRanges().pop_front();
}

class LevelEggsNestsPacksRun : public game_testing::PlacerLevelTest {
protected:
    // From here on irandom_range answers QueuedRanges() first.
    void QueueRanges() {
        QueuedRanges().clear();
        int32_t id = -1;
        const char* name = nullptr;
        int32_t count = 0;
        ASSERT_TRUE(Function_Find("irandom_range", id) && Function_Get(id, name, RealRange(), count));
        ranges.Replace("irandom_range", QueuedRange);
    }
    std::vector<double> Specs(int object) const {
        std::vector<double> specs;
        for (CInstance* unit : Units({object})) specs.push_back(UnitVar(unit, var::_Spec).Real());
        return specs;
    }

    game_testing::ReplacedBuiltins ranges;
};

// A call with special eggs adds the special kind the level lacks, at location code 3, and none when it has both;
// the random-kind eggs ask for the species' choice without a look at the eggs there are.
TEST_F(LevelEggsNestsPacksRun, SpecialEggsAreTheKindTheLevelLacks) {
    ASSERT_NE(Create(objects::ObjEgg, kSpecialA, 64, 200), nullptr);
    EXPECT_EQ(Run(kzl_Script_AddLevelEggs, kSection, 0, 1).Real(), 1);
    const std::vector<CInstance*> eggs = Units({objects::ObjEgg});
    ASSERT_EQ(eggs.size(), 2u);
    EXPECT_EQ(UnitVar(eggs[1], var::_Spec).Real(), kSpecialB);
    EXPECT_TRUE(StandsAt(eggs[1], 3, kSection));

    RecordWishes();
    EXPECT_EQ(Run(kzl_Script_AddLevelEggs, kSection, 0, 3).Real(), 0);
    EXPECT_EQ(Units({objects::ObjEgg}).size(), 2u);
    EXPECT_TRUE(WishesFor(objects::ObjEgg).empty());

    EXPECT_EQ(Run(kzl_Script_AddLevelEggs, kSection, 2, 0).Real(), 2);
    const std::vector<double> specs = Specs(objects::ObjEgg);
    ASSERT_EQ(specs.size(), 4u);
    EXPECT_EQ(WishesFor(objects::ObjEgg), std::vector<double>{unit::kAnyLook});
    for (size_t i = 2; i < specs.size(); ++i) {
        EXPECT_NE(specs[i], kSpecialA);
        EXPECT_NE(specs[i], kSpecialB);
    }
}

// The same section draw (r) and the player's nest give the nests of the table: never the player's own nest in the
// first section, a small prey's nest after it on a low draw, insect swarms at code 13 on a high one.
TEST_F(LevelEggsNestsPacksRun, NestsFollowThePlayersKindAndTheDraw) {
    const struct {
        double r;
        double section;
        int playersNest;
        std::vector<int> placed;  // the nest objects placed, in order
    } cases[] = {
        {10, 0, objects::ObjDecoNestSnake, {objects::ObjDecoNestSmallPrey}},
        {10, 2, objects::ObjDecoNestSnake, {objects::ObjDecoNestSnake, objects::ObjDecoNestSmallPrey}},
        {30, 2, objects::ObjDecoNestSnake, {objects::ObjDecoNestSnake}},
        {64, 2, objects::ObjDecoNestRabbit, {objects::ObjDecoNestRabbit}},
        {65, 2, objects::ObjDecoNestRabbit, {objects::ObjDecoInsects}},
        {40, 0, objects::ObjDecoNestRabbit, {objects::ObjDecoNestSmallPrey}},
        {49, 3, unit::kNoone, {objects::ObjDecoNestSmallPrey}},
        {50, 3, unit::kNoone, {objects::ObjDecoInsects}},
        {100, 3, unit::kNoone, {objects::ObjDecoInsects}},
        // A nest object the player's kind cannot bring is no nest of its own.
        {30, 2, objects::ObjDecoNestSmallPrey, {objects::ObjDecoNestSmallPrey}},
    };
    const std::initializer_list<int> nests = {objects::ObjDecoNestSnake, objects::ObjDecoNestRabbit,
                                              objects::ObjDecoNestSmallPrey, objects::ObjDecoInsects};
    QueueRanges();
    for (const auto& c : cases) {
        const size_t index = &c - cases;
        kzl::Scope p(player, player, "test");
        p.Self(var::_NestObjectType) = c.playersNest;
        QueuedRanges() = {c.r};
        const double result = Run(kzl_Script_AddLevelNests, c.section, 0).Real();
        std::vector<int> placed;
        for (int nest : nests) {
            if (!Units({nest}).empty()) placed.push_back(nest);
        }
        EXPECT_EQ(placed, c.placed) << index;
        const std::vector<CInstance*> last = Units({c.placed.back()});
        EXPECT_EQ(result, static_cast<double>(last.size())) << index;
        const double location = UnitVar(controller, var::rndLoc).Real();
        for (CInstance* unit : last) EXPECT_TRUE(StandsAt(unit, location, c.section)) << index;
        if (c.placed.back() == objects::ObjDecoInsects) {
            EXPECT_EQ(location, 13) << index;
            EXPECT_EQ(UnitVar(controller, var::rndCount).Real(), static_cast<double>(last.size())) << index;
            EXPECT_LE(last.size(), 2u) << index;
        } else {
            EXPECT_EQ(last.size(), 1u) << index;
        }
        RemoveAll(nests);
    }
}

// A pack is at least one unit and at most ten, its i-th unit at entry i of the pattern 4, 6, 13, 5, 7, 8, ...
TEST_F(LevelEggsNestsPacksRun, APackSpreadsOverThePattern) {
    const struct {
        double size;
        size_t placed;
    } cases[] = {{0, 1}, {-3, 1}, {3, 3}, {10, 10}, {12, 10}};
    const double pattern[] = {4, 6, 13, 5, 7, 8, 4, 6, 13, 7};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_AddLevelPack, objects::ObjDeer, unit::kAnyLook, c.size, kSection, 0).Real(), 0);
        const std::vector<CInstance*> pack = Units({objects::ObjDeer});
        ASSERT_EQ(pack.size(), c.placed) << c.size;
        for (size_t i = 0; i < pack.size(); ++i) EXPECT_TRUE(StandsAt(pack[i], pattern[i], kSection)) << c.size << i;
        RemoveAll({objects::ObjDeer});
    }
}

}  // namespace level_eggs_nests_packs_run_test
