// The nearest predator or prey in a running room: the viewer (object 0, a point without a sprite) searches the
// blocks (object 1, 16 x 16), which the blocks' food-web lists make its prey or its predators.
#include <gtest/gtest.h>

#include <vector>

#include "core/instance.h"
#include "core/with_iteration.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/viewer_game.h"
#include "game/units/board_queries.h"
#include "game/game_builtins.h"
#include "game/utility/grid_geometry.h"

namespace board_queries_run_test {

using kzl::Value;

constexpr int kBlock = 1;
constexpr int kPrey = 2, kPredators = 4;

std::vector<double>& Answers() {
    static std::vector<double> answers;
    return answers;
}

template <typename... T>
void Record(T... values) {
    (Answers().push_back(static_cast<double>(values)), ...);
}

constexpr int kViewer = 0;

// The blocks in the order a with-block visits them, each made an ordinary awake unit of no family.
std::vector<CInstance*> Blocks(kzl::Scope& s) {
    std::vector<CInstance*> blocks;
    CInstance* withSelf = s.self;
    CInstance* withOther = s.other;
    WithIterator it;
    if (With_Begin(&it, &withSelf, &withOther, kBlock) > 0) {
        do {
            blocks.push_back(withSelf);
        } while (With_Next(&it, &withSelf));
    }
    With_End(&it, &withSelf, &withOther);
    for (CInstance* block : blocks) {
        for (var::Slot slot : {var::_Cat, var::_UState, var::_SignalNPCAtNest, var::_Fam}) kzl::Slot(block, slot) = 0;
    }
    return blocks;
}

// A list naming the viewer's object, or an empty one.
Value Species(kzl::Scope& s, bool viewer) {
    const Value list = fn::ds_list_create(s);
    if (viewer) fn::ds_list_add(s, list, kViewer);
    return list;
}

// The food web: the viewer eats the blocks, or the blocks eat the viewer. Nobody is aggressive and nobody has
// enemies, so only the prey and predator lists count.
enum class Web { ViewerEatsBlocks, BlocksEatViewer };

void Feed(kzl::Scope& s, Web web) {
    s.Global(var::HeartBeat) = 1;
    s.Self(var::_AggressivePerc) = 0;
    for (CInstance* block : Blocks(s)) {
        kzl::Slot(block, var::_PreyList) = Species(s, web == Web::BlocksEatViewer);
        kzl::Slot(block, var::_PredList) = Species(s, web == Web::ViewerEatsBlocks);
        kzl::Slot(block, var::_EnemyList) = Species(s, false);
        kzl::Slot(block, var::_AggressivePerc) = 0;
    }
}

double Nearest(kzl::Scope& s, double mode, double preferred, double range) {
    return kzl::CallScript(s, kzl_Script_GetNearestUnitInstance, kBlock, mode, preferred, range).Real();
}

void MoveTo(CInstance* block, double x, double y) {
    kzl::Scope b(block, block, "test");
    b.SetVar(builtin_var::x, x);
    b.SetVar(builtin_var::y, y);
}

class NearestUnit : public testing::Test {
protected:
    void SetUp() override {
        Answers().clear();
        game.viewer = {100, 100};
    }

    // Runs body in the viewer's first step, the viewer neither flying nor thirsty.
    void Run(void (*body)(kzl::Scope&)) {
        static void (*current)(kzl::Scope&) = nullptr;
        current = body;
        game_testing::ViewerStep = [](kzl::Scope& s) {
            if (!Answers().empty() || current == nullptr) return;
            s.Self(var::_Cat) = 0;
            s.Self(var::_VitalHydration) = 50;
            current(s);
            Answers().push_back(-1);  // the body ran
        };
        game.Run(2);
    }

    game_testing::ViewerGame game;
};

TEST_F(NearestUnit, AUnitAHundredPixelsAwayIsFoundWithinRange128) {
    game.blocks = {{200, 100}};
    Run([](kzl::Scope& s) {
        Feed(s, Web::ViewerEatsBlocks);
        const double block = Blocks(s)[0]->id;
        Record(Nearest(s, kPrey, -4, 128) == block, Nearest(s, 2.5, -4, 128) == block,
                     Nearest(s, kPredators, -4, 128), Nearest(s, 3, -4, 128), Nearest(s, kPrey, -4, 50));
    });
    EXPECT_EQ(Answers(), (std::vector<double>{1, 1, -4, -4, -4, -1}));
}

TEST_F(NearestUnit, TheRangeCountsInclusivelyAndBoundsBothAxes) {
    game.blocks = {{0, 100}};
    Run([](kzl::Scope& s) {
        Feed(s, Web::ViewerEatsBlocks);
        CInstance* block = Blocks(s)[0];
        // The gap to the box is under 90, but the horizontal distance alone is 100.
        Record(kzl::CallScript(s, kzl_Script_DistanceToObject, block->id, 1000, 1000).Real() < 90,
               Nearest(s, kPrey, -4, 90), Nearest(s, kPrey, -4, 100) == block->id);
        // A gap of exactly the range counts.
        MoveTo(block, 200, 100);
        Record(Nearest(s, kPrey, -4, 100) == block->id, Nearest(s, kPrey, -4, 99.9));
    });
    EXPECT_EQ(Answers(), (std::vector<double>{1, -4, 1, 1, -4, -1}));
}

TEST_F(NearestUnit, OfTwoAtEqualDistanceTheFirstVisitedWins) {
    game.blocks = {{400, 100}, {100, 400}};
    Run([](kzl::Scope& s) {
        Feed(s, Web::BlocksEatViewer);
        const std::vector<CInstance*> blocks = Blocks(s);
        Record(Nearest(s, kPredators, -4, 1000) == blocks[0]->id);
        MoveTo(blocks[0], 100, 400);
        MoveTo(blocks[1], 400, 100);
        Answers().push_back(Nearest(s, kPredators, -4, 1000) == blocks[0]->id);
    });
    EXPECT_EQ(Answers(), (std::vector<double>{1, 1, -1}));
}

TEST_F(NearestUnit, ACloseUnitStopsTheSearchUnlessAPredatorSearchHasAPreferredObject) {
    // The first visited 40 pixels away, the second 20.
    game.blocks = {{100, 140}, {120, 100}};
    Run([](kzl::Scope& s) {
        const std::vector<CInstance*> blocks = Blocks(s);
        MoveTo(blocks[0], 100, 140);
        MoveTo(blocks[1], 120, 100);
        const double first = blocks[0]->id, second = blocks[1]->id;
        Feed(s, Web::BlocksEatViewer);
        Record(Nearest(s, kPredators, -4, 1000) == first, Nearest(s, kPredators, 99, 1000) == second);
        Feed(s, Web::ViewerEatsBlocks);
        Answers().push_back(Nearest(s, kPrey, -4, 1000) == first);
        Answers().push_back(Nearest(s, kPrey, 99, 1000) == first);
        // Beyond 48 pixels the search goes on to the nearer one, unless the first is of the preferred object.
        MoveTo(blocks[0], 100, 300);
        Answers().push_back(Nearest(s, kPrey, -4, 1000) == second);
        Answers().push_back(Nearest(s, kPrey, kBlock, 1000) == first);
    });
    EXPECT_EQ(Answers(), (std::vector<double>{1, 1, 1, 1, 1, 1, -1}));
}

TEST_F(NearestUnit, PreyThatCannotBeHadIsPassedOver) {
    game.blocks = {{200, 100}};
    Run([](kzl::Scope& s) {
        Feed(s, Web::ViewerEatsBlocks);
        CInstance* block = Blocks(s)[0];
        auto found = [&] { return Nearest(s, kPrey, -4, 500) == block->id ? 1.0 : 0.0; };
        auto set = [&](var::Slot slot, double v) { kzl::Slot(block, slot) = v; };
        set(var::_Cat, 0x40);
        Answers().push_back(found());  // awake food
        set(var::_UState, 2);
        Answers().push_back(found());  // asleep food
        set(var::_Cat, 0x4);
        Answers().push_back(found());  // an asleep flyer can be caught
        set(var::_UState, 0);
        Answers().push_back(found());  // an awake flyer cannot, by a hunter that cannot fly
        s.Self(var::_Cat) = 0x4;
        Answers().push_back(found());  // but by a flying hunter
        set(var::_SignalNPCAtNest, 1);
        Answers().push_back(found());
        set(var::_SignalNPCAtNest, 0);
        set(var::_Fam, 8);
        Answers().push_back(found());  // the pond, for a thirsty unit
        s.Self(var::_VitalHydration) = 90;
        Answers().push_back(found());
    });
    EXPECT_EQ(Answers(), (std::vector<double>{1, 0, 1, 0, 1, 0, 1, 0, -1}));
}

TEST_F(NearestUnit, SleepingOrNestingPredatorsAreNoThreat) {
    game.blocks = {{200, 100}};
    Run([](kzl::Scope& s) {
        Feed(s, Web::BlocksEatViewer);
        CInstance* block = Blocks(s)[0];
        auto found = [&] { return Nearest(s, kPredators, -4, 500) == block->id ? 1.0 : 0.0; };
        Answers().push_back(found());
        kzl::Slot(block, var::_UState) = 2;
        Answers().push_back(found());
        kzl::Slot(block, var::_UState) = 0;
        kzl::Slot(block, var::_SignalNPCAtNest) = 1;
        Answers().push_back(found());
        kzl::Slot(block, var::_SignalNPCAtNest) = 0;
        // A flyer ignores a predator that cannot fly most of the time, never one that flies.
        s.Self(var::_Cat) = 0x4;
        double ignored = 0;
        for (int i = 0; i < 200; ++i) ignored += 1 - found();
        Answers().push_back(ignored > 120 && ignored < 200);
        kzl::Slot(block, var::_Cat) = 0x4;
        Answers().push_back(found());
    });
    EXPECT_EQ(Answers(), (std::vector<double>{1, 0, 0, 1, 1, -1}));
}

}  // namespace board_queries_run_test
