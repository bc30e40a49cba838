// The chunk rooms' set pieces in a level played headless on the game's own data file, with one chunk room forced
// into every section: the player's animal, sent to a transport portal by a click, comes out beside the portal's
// small pair; and in front of the ground and the backdrops the frame shows the player's shadow and aura, a nest and
// a swarm of insects, each changing the pixels where it is drawn. The same holds for a pond, a nest, a swarm and
// the shadow in a level built from the chunk rooms its own choice gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/level_entry.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"
#include "world/game_builtins.h"
#include "world/room.h"
#include "world/run_state.h"

namespace chunk_set_pieces_run_test {

using game_testing::InstancesOf;
using kzl::Value;

constexpr int kViewWidth = 1024;
constexpr int kSections = 16;
constexpr int kLandingSection = 3;  // where every transport portal puts the animal
constexpr int kBoardBottom = 512;  // the HUD panel lies below

// An instance's bounding box in room pixels, brought up to date.
struct Box {
    double left, top, right, bottom;
};
Box BoxOf(CInstance* instance) {
    kzl::Scope i(instance, instance, "test");
    return {i.Var(builtin_var::bbox_left).Real(), i.Var(builtin_var::bbox_top).Real(),
            i.Var(builtin_var::bbox_right).Real(), i.Var(builtin_var::bbox_bottom).Real()};
}

class ChunkSetPiecesRun : public game_testing::ChosenLevelTest {
protected:
    // The level as a player starts it, built by the board's first step from a fixed seed, so that every run meets
    // the same board; with a chunk room named, every section is made of that one room.
    void BuildLevel(int level, const char* chunkRoom = "") {
        SetGlobal(var::CfgLevel, level);
        SetGlobal(var::CfgGameTrain, 0);
        SetGlobal(var::DebugRoom, chunkRoom);
        {
            kzl::Scope s(nullptr, nullptr, "test");
            fn::random_set_seed(s, level);
        }
        game_testing::EnterChosenLevel(*harness);
        ASSERT_EQ(run::currentRoomIndex, rooms::RoomGame);
        harness->RunFrames(1);
        ASSERT_EQ(Global(var::NewLevelInit).Real(), 1);
        player = Instance_FindById(Value_GetInt32(Global(var::PlayerInst).Raw()));
        ASSERT_NE(player, nullptr);
    }
    void BuildLevelOf(const char* chunkRoom) { BuildLevel(1, chunkRoom); }
    double ViewX() {
        kzl::Scope s(player, player, "test");
        return kzl::CallScript(s, kzl_Script_VX, 0).Real();
    }
    double ViewY() {
        kzl::Scope s(player, player, "test");
        return kzl::CallScript(s, kzl_Script_VY, 0).Real();
    }
    bool LiesInView(CInstance* i) {
        const double left = ViewX(), top = ViewY();
        const Box b = BoxOf(i);
        return b.left >= left && b.right < left + kViewWidth && b.top >= top && b.bottom < top + kBoardBottom;
    }
    // The first instance of the objects lying whole on the board part of the view.
    CInstance* InView(std::initializer_list<int> objects) {
        for (int object : objects) {
            for (CInstance* i : InstancesOf(object)) {
                if (LiesInView(i)) return i;
            }
        }
        return nullptr;
    }
    // The first instance of the objects, awake or not, that the view shows whole once the player's animal is put
    // beside it and the view and the band of awake instances have followed the animal there.
    template <typename Accept>
    CInstance* BroughtIntoView(std::initializer_list<int> objects, Accept accept) {
        for (CInstance* candidate : OnBoard(objects)) {
            if (!accept(candidate)) continue;
            {
                kzl::Scope p(player, player, "test");
                p.SetVar(builtin_var::x, candidate->x);
                p.SetVar(builtin_var::y, candidate->y - 64);
            }
            harness->RunFrames(40);
            if (Instance_IsActive(candidate) && LiesInView(candidate)) return candidate;
        }
        return nullptr;
    }
    static std::vector<CInstance*> OnBoard(std::initializer_list<int> objects) {
        std::vector<CInstance*> found;
        for (const InstanceList* list : {&CurrentRoom->activeInstances, &CurrentRoom->deactivatedInstances}) {
            for (CInstance* i = list->first; i != nullptr; i = i->next) {
                const bool wanted = std::find(objects.begin(), objects.end(), i->objectIndex) != objects.end();
                if (wanted && (i->flags & INSTANCE_MARKED) == 0) found.push_back(i);
            }
        }
        return found;
    }
    // How many pixels around the target's box (a margin of 16) differ between a frame with what draws it shown and
    // one with it hidden. Every other board instance and the weather are switched off for both frames, so that
    // only the target, the ground and the backdrops are there (and what is kept besides).
    int PixelsDrawnBy(CInstance* target, CInstance* drawer, CInstance* alsoKept = nullptr) {
        kzl::Scope s(target, target, "test");
        std::vector<double> others;
        for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
            if (i != target && i != alsoKept && Instance_IsActive(i)) {
                kzl::Scope o(i, i, "test");
                if (fn::object_is_ancestor(o, i->objectIndex, objects::ObjGrandParent)) others.push_back(i->id);
            }
        }
        for (double id : others) fn::instance_deactivate_object(s, id);
        fn::instance_deactivate_object(s, objects::ObjFXRain);
        harness->RunFrames(1);
        const Box b = BoxOf(target);
        const int left = std::max(0, static_cast<int>(b.left - ViewX()) - 16);
        const int top = std::max(0, static_cast<int>(b.top - ViewY()) - 16);
        const int right = std::min(kViewWidth - 1, static_cast<int>(b.right - ViewX()) + 16);
        const int bottom = std::min(kBoardBottom - 1, static_cast<int>(b.bottom - ViewY()) + 16);
        std::vector<uint32_t> shown;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) shown.push_back(game_testing::PixelAt(x, y));
        }
        kzl::Scope d(drawer, drawer, "test");
        d.SetVar(builtin_var::visible, false);
        harness->RunFrames(1);
        int differing = 0;
        size_t k = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) differing += game_testing::PixelAt(x, y) != shown[k++] ? 1 : 0;
        }
        d.SetVar(builtin_var::visible, true);
        fn::instance_activate_object(s, objects::ObjGrandParent);
        fn::instance_activate_object(s, objects::ObjFXRain);
        harness->RunFrames(1);
        return differing;
    }

    CInstance* player = nullptr;
};

// The portal of the first section is clicked on: the animal walks into it and is put in section 3, next to the
// small portal standing beside that spot, and the board keeps its sixteen sections.
TEST_F(ChunkSetPiecesRun, TheAnimalSentIntoATransportPortalComesOutBesideItsPair) {
    BuildLevelOf("RoomGreen_5_01");
    CInstance* portal = nullptr;
    for (CInstance* p : InstancesOf(objects::ObjTransPort)) {
        if (p->x < kViewWidth) portal = p;
    }
    ASSERT_NE(portal, nullptr);
    const int clickX = static_cast<int>(portal->x - ViewX()) + 16;
    const int clickY = static_cast<int>(portal->y - ViewY()) + 16;
    game_testing::PushPointerTo(clickX, clickY);
    harness->RunFrames(2);
    game_testing::PushButton(true, clickX, clickY);
    harness->RunFrames(2);
    game_testing::PushButton(false, clickX, clickY);
    // The walk is bounded by a number of frames, not by time.
    for (int frame = 0; frame < 1500 && player->x < kLandingSection * kViewWidth; ++frame) harness->RunFrames(1);
    EXPECT_EQ(Global(var::LevelMaxSections).Real(), kSections);
    ASSERT_GE(player->x, kLandingSection * kViewWidth);
    EXPECT_LT(player->x, (kLandingSection + 1) * kViewWidth);
    bool besidePair = false;
    for (CInstance* pair : InstancesOf(objects::ObjSmallPortal)) {
        besidePair = besidePair || std::hypot(pair->x - player->x, pair->y - player->y) <= 32;
    }
    EXPECT_TRUE(besidePair) << player->x << " " << player->y;
}

TEST_F(ChunkSetPiecesRun, ShadowsNestsAndSwarmsShowInFrontOfTheGroundAndTheBackdrops) {
    BuildLevelOf("RoomGreen_3_00");
    const std::vector<CInstance*> controllers = InstancesOf(objects::ObjShadowController);
    ASSERT_EQ(controllers.size(), 1u);
    const struct {
        const char* what;
        std::initializer_list<int> objects;
    } targets[] = {
        {"nest",
         {objects::ObjDecoNestRabbit, objects::ObjDecoNestSnake, objects::ObjDecoNestSmallPrey,
          objects::ObjDecoNestMiniPrey}},
        {"swarm", {objects::ObjDecoInsects}},
    };
    for (const auto& t : targets) {
        CInstance* target = InView(t.objects);
        ASSERT_NE(target, nullptr) << t.what;
        EXPECT_GT(PixelsDrawnBy(target, target), 0) << t.what;
    }
    // The shadow controller draws the player's shadow and aura under the animal.
    EXPECT_GT(PixelsDrawnBy(player, controllers[0], controllers[0]), 0) << "shadow and aura";
}

// A level built from its own chosen chunk rooms: a pond that came with a chunk (the invisible shallows stand beside
// it), a nest and a swarm of insects, each brought into view, and the player's shadow and aura change the pixels
// where they are drawn.
TEST_F(ChunkSetPiecesRun, InAPlayedLevelPondsNestsSwarmsAndTheShadowShow) {
    BuildLevel(4);
    const auto fromChunk = [](CInstance* pond) {
        for (CInstance* shallows : OnBoard({objects::ObjInvisiblePond})) {
            if (shallows->y == pond->y && std::fabs(shallows->x - pond->x) <= 64) return true;
        }
        return false;
    };
    const auto any = [](CInstance*) { return true; };
    CInstance* pond = BroughtIntoView({objects::ObjPond}, fromChunk);
    ASSERT_NE(pond, nullptr) << "a pond from a chunk";
    EXPECT_GT(PixelsDrawnBy(pond, pond), 0) << "pond";
    CInstance* nest = BroughtIntoView({objects::ObjDecoNestRabbit, objects::ObjDecoNestSnake,
                                       objects::ObjDecoNestSmallPrey, objects::ObjDecoNestMiniPrey},
                                      any);
    ASSERT_NE(nest, nullptr) << "a nest";
    EXPECT_GT(PixelsDrawnBy(nest, nest), 0) << "nest";
    CInstance* swarm = BroughtIntoView({objects::ObjDecoInsects}, any);
    ASSERT_NE(swarm, nullptr) << "a swarm";
    EXPECT_GT(PixelsDrawnBy(swarm, swarm), 0) << "swarm";
    const std::vector<CInstance*> controllers = InstancesOf(objects::ObjShadowController);
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_GT(PixelsDrawnBy(player, controllers[0], controllers[0]), 0) << "shadow and aura";
}

// Level 48 draws its type 5 sections from chunk rooms of which some hold a transport portal. The animal put onto one
// comes out at the portal's landing spot in section 3 of a board that keeps its sixteen sections, so the exit port
// in the last section stays on the board and in the stage.
TEST_F(ChunkSetPiecesRun, InAPlayedLevelAPortalCarriesTheAnimalBackAndLeavesTheExitOnTheBoard) {
    BuildLevel(48);
    const std::vector<CInstance*> portals = OnBoard({objects::ObjTransPort});
    ASSERT_FALSE(portals.empty());
    CInstance* portal = portals.front();
    ASSERT_GT(portal->x, kLandingSection * kViewWidth + kViewWidth);
    const double landingX = Value(kzl::Slot(portal, var::_TransPlayerX)).Real();
    const double landingY = Value(kzl::Slot(portal, var::_TransPlayerY)).Real();
    EXPECT_EQ(landingX, kLandingSection * kViewWidth + 512);
    {
        kzl::Scope p(player, player, "test");
        p.SetVar(builtin_var::x, portal->x);
        p.SetVar(builtin_var::y, portal->y);
    }
    // The view and the band of awake instances follow the animal to the portal within a bounded number of frames.
    for (int frame = 0; frame < 60 && player->x > landingX; ++frame) harness->RunFrames(1);
    EXPECT_EQ(player->x, landingX);
    EXPECT_EQ(player->y, landingY);
    EXPECT_EQ(Global(var::LevelMaxSections).Real(), kSections);
    const std::vector<CInstance*> exits = OnBoard({objects::ObjExitPort});
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_GE(exits[0]->x, (kSections - 1) * kViewWidth);
    EXPECT_LE(exits[0]->x, Global(var::StageRight).Real());
    EXPECT_GE(exits[0]->y, Global(var::StageTop).Real());
    EXPECT_LE(exits[0]->y, Global(var::StageBottom).Real());
}

}  // namespace chunk_set_pieces_run_test
