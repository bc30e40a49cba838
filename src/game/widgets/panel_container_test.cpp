#include "game/widgets/panel_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/widgets/level_button.h"
#include "game/widgets/testing/button_world.h"
#include "game/widgets/testing/level_sprites.h"
#include "game/widgets/widget_creation.h"
#include "game_asset_indices.h"

namespace panel_container_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

// The panel container's parent is the fixture's container at (100, 50), 400 x 300: the pages cover (130, 100),
// 338 x 150, and the 32 x 32 arrows stand at (89, 159) and (477, 159).
constexpr double kPreviousX = 89, kNextX = 477, kArrowY = 159;
constexpr double kArrowMiddle = 16;

// Where the pointer is in a step, and whether the left button went down or up before it.
struct PointerStep {
    double x, y;
    bool pressed = false;
    bool released = false;
};

const PointerStep kOnPrevious{kPreviousX + kArrowMiddle, kArrowY + kArrowMiddle};
const PointerStep kOnNext{kNextX + kArrowMiddle, kArrowY + kArrowMiddle};
const PointerStep kOff{300, 30};

// A press and a release over the same place, each in a step of its own after the pointer got there.
std::vector<PointerStep> Click(const PointerStep& at) { return {at, {at.x, at.y, true}, {at.x, at.y, false, true}}; }

class PanelContainer : public widgets_testing::ButtonWorldTest {
protected:
    // A panel container in the fixture's container with the pages given, made by the creation scripts.
    CInstance* Pages(int count) {
        CInstance* pages = Make(objects::obj_lightui_panel_container);
        kzl_Object_obj_lightui_panel_container_Create_0(pages, pages);
        Var(pages, var::_parent) = parent->id;
        panels.clear();
        for (int i = 0; i < count; ++i) panels.push_back(Of(RunAs(pages, kzl_Script_lightui_create_panel, 255)));
        return pages;
    }
    // Steps as the run takes them: the global mouse events first, which see the hover of the step before, then the
    // Step of the panel container and of its pages.
    void Steps(CInstance* pages, const std::vector<PointerStep>& steps) {
        for (const PointerStep& step : steps) {
            if (step.pressed) kzl_Object_obj_lightui_panel_container_Mouse_53(pages, pages);
            if (step.released) kzl_Object_obj_lightui_panel_container_Mouse_56(pages, pages);
            Pointer(step.x, step.y, step.pressed, step.released);
            kzl_Object_obj_lightui_panel_container_Step_0(pages, pages);
            for (CInstance* panel : panels) kzl_Object_obj_lightui_panel_Step_0(panel, panel);
        }
    }
    static double Number(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }
    std::vector<double> Visible() {
        std::vector<double> shown;
        for (CInstance* panel : panels) shown.push_back(Builtin(panel, builtin_var::visible).Real());
        return shown;
    }

    std::vector<CInstance*> panels;
    widgets_testing::LevelSprites levelSprites;
};

TEST_F(PanelContainer, CreateSetsTheDefaults) {
    CInstance* pages = Make(objects::obj_lightui_panel_container);
    kzl_Object_obj_lightui_panel_container_Create_0(pages, pages);
    CInstance* panel = Make(objects::obj_lightui_panel);
    kzl_Object_obj_lightui_panel_Create_0(panel, panel);
    CInstance* box = Make(objects::obj_lightui_container);
    kzl_Object_obj_lightui_container_Create_0(box, box);
    const struct {
        CInstance* widget;
        std::vector<std::pair<var::Slot, double>> numbers;
    } cases[] = {
        {pages,
         {{var::_show_nav, 1},
          {var::_x, 0},
          {var::_w, 0},
          {var::_id, -4},
          {var::_parent, -4},
          {var::_panels, -4},
          {var::_current_panel, 0},
          {var::_prev_hover, 0},
          {var::_next_hover, 0},
          {var::_prev_pressed, 0},
          {var::_next_pressed, 0}}},
        {panel,
         {{var::_x, 0},
          {var::_h, 0},
          {var::_id, -4},
          {var::_parent, -4},
          {var::_index, 0},
          {var::_children, 0},
          {var::_colorPanel, 16777215}}},
        {box, {{var::_x, 0}, {var::_y, 0}, {var::_w, 100}, {var::_h, 100}, {var::_id, -4}, {var::_cb, -4}}},
    };
    for (const auto& c : cases) {
        for (const auto& [slot, value] : c.numbers) EXPECT_EQ(Number(c.widget, slot), value) << slot;
        EXPECT_EQ(Builtin(c.widget, builtin_var::depth).Real(), -99999);
    }
}

// The pages' area from the parent's, the arrows beside it at mid-height; the hover takes both edges.
TEST_F(PanelContainer, TheArrowsStandBesideThePagesArea) {
    CInstance* pages = Pages(2);
    Steps(pages, {kOff});
    const std::pair<var::Slot, double> numbers[] = {
        {var::_x, 130},
        {var::_y, 100},
        {var::_w, 338},
        {var::_h, 150},
        {var::nav_previous_x, kPreviousX},
        {var::nav_previous_y, kArrowY},
        {var::nav_next_x, kNextX},
        {var::nav_next_y, kArrowY},
    };
    for (const auto& [slot, value] : numbers) EXPECT_EQ(Number(pages, slot), value) << slot;
    for (CInstance* panel : panels) EXPECT_EQ(Number(panel, var::_w), 338);
    const struct {
        PointerStep at;
        double previous, next;
    } cases[] = {
        {{kPreviousX, kArrowY}, 1, 0},         {{kPreviousX + 32, kArrowY + 32}, 1, 0},
        {{kPreviousX - 0.5, kArrowY}, 0, 0},   {{kNextX + 32, kArrowY + 32}, 0, 1},
        {{kNextX + 32, kArrowY + 32.5}, 0, 0},
    };
    for (const auto& c : cases) {
        Steps(pages, {c.at});
        EXPECT_EQ(Number(pages, var::_prev_hover), c.previous) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(Number(pages, var::_next_hover), c.next) << c.at.x << ", " << c.at.y;
    }
}

// With three pages the next arrow goes to 1 and 2 and stops; the previous goes back to 1 and 0 and stops. Only the
// current page is visible.
TEST_F(PanelContainer, TheArrowsTurnThePagesWithoutWrapping) {
    CInstance* pages = Pages(3);
    Steps(pages, {kOff});
    EXPECT_EQ(Visible(), (std::vector<double>{1, 0, 0}));
    const struct {
        const PointerStep& arrow;
        double page;
    } clicks[] = {{kOnNext, 1}, {kOnNext, 2}, {kOnNext, 2}, {kOnPrevious, 1}, {kOnPrevious, 0}, {kOnPrevious, 0}};
    for (const auto& c : clicks) {
        Steps(pages, Click(c.arrow));
        EXPECT_EQ(Number(pages, var::_current_panel), c.page);
    }
    Steps(pages, Click(kOnNext));
    EXPECT_EQ(Visible(), (std::vector<double>{0, 1, 0}));
}

// A page turns only on a press and a release both over the same arrow; every release lets go of both. With the
// arrows not drawn their places still turn the page; with no pages the next arrow does nothing.
TEST_F(PanelContainer, APageTurnsOnlyOnAPressAndAReleaseOverTheArrow) {
    const struct {
        const char* what;
        int pages;
        bool shown;
        std::vector<PointerStep> steps;
        double page;
    } cases[] = {
        {"a click on the next arrow", 3, true, Click(kOnNext), 1},
        {"press on it, move off, release",
         3,
         true,
         {kOnNext, {kOnNext.x, kOnNext.y, true}, kOff, {kOff.x, kOff.y, false, true}},
         0},
        {"press elsewhere, release on it",
         3,
         true,
         {kOff, {kOff.x, kOff.y, true}, kOnNext, {kOnNext.x, kOnNext.y, false, true}},
         0},
        {"press on the previous arrow, release on the next",
         3,
         true,
         {kOnPrevious, {kOnPrevious.x, kOnPrevious.y, true}, kOnNext, {kOnNext.x, kOnNext.y, false, true}},
         0},
        {"arrows not drawn", 3, false, Click(kOnNext), 1},
        {"no pages", 0, true, Click(kOnNext), 0},
    };
    for (const auto& c : cases) {
        CInstance* pages = Pages(c.pages);
        Var(pages, var::_show_nav) = c.shown ? 1 : 0;
        Steps(pages, c.steps);
        EXPECT_EQ(Number(pages, var::_current_panel), c.page) << c.what;
        EXPECT_EQ(Number(pages, var::_next_pressed), 0) << c.what;
        EXPECT_EQ(Number(pages, var::_prev_pressed), 0) << c.what;
        BuiltinRecorder recorder({"draw_sprite"});
        kzl_Object_obj_lightui_panel_container_Draw_0(pages, pages);
        EXPECT_EQ(recorder.Take().size(), c.shown ? 2u : 0u) << c.what;
    }
}

// A held arrow is drawn 4 pixels lower while the pointer stays on it, and back in place once the pointer leaves.
TEST_F(PanelContainer, AHeldArrowDropsOnlyWhileThePointerStaysOnIt) {
    CInstance* pages = Pages(2);
    Steps(pages, {kOnNext, {kOnNext.x, kOnNext.y, true}, kOnNext});
    {
        BuiltinRecorder recorder({"draw_sprite"});
        kzl_Object_obj_lightui_panel_container_Draw_0(pages, pages);
        EXPECT_EQ(recorder.Take(),
                  (std::vector<std::string>{"draw_sprite(260, 0, 89, 159)", "draw_sprite(260, 1, 477, 163)"}));
    }
    Steps(pages, {kOff});
    EXPECT_EQ(Number(pages, var::nav_next_y), kArrowY);
    EXPECT_EQ(Number(pages, var::_next_pressed), 1) << "still held";
}

// Only the current page's widgets react: a tile on the page not shown ignores a release over its place.
TEST_F(PanelContainer, ATileOnAnotherPageIgnoresTheRelease) {
    CInstance* pages = Pages(2);
    std::vector<CInstance*> tiles;
    for (CInstance* panel : panels) {
        CInstance* tile = Make(objects::obj_lightui_level_button);
        kzl_Object_obj_lightui_level_button_Create_0(tile, tile);
        Var(tile, var::_parent) = panel->id;
        Var(tile, var::_x) = 10;
        Var(tile, var::_y) = 10;
        Var(tile, var::_id) = Number(panel, var::_index);
        Var(tile, var::_cb) = widgets_testing::kCallbackScript;
        tiles.push_back(tile);
    }
    const PointerStep onTiles{150, 120};
    for (const PointerStep& step : Click(onTiles)) {
        Steps(pages, {step});
        for (CInstance* tile : tiles) kzl_Object_obj_lightui_level_button_Step_0(tile, tile);
    }
    ASSERT_EQ(widgets_testing::CallbackCalls.size(), 1u);
    EXPECT_EQ(widgets_testing::CallbackCalls[0].self, tiles[0]);
    EXPECT_EQ(Number(tiles[1], var::_hover), 0);
}

}  // namespace panel_container_test
