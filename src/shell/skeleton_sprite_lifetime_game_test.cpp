// A skeleton sprite deleted or replaced while instances show it, through the game's built-ins: the instances'
// records of the old skeleton go with it (the address sanitizer fails these tests when a record outlives its
// data), and a record is made again from the new data on next use. Animation events that change the tracks they
// were raised from, or delete the sprite under the query, draw or collision test whose pose raised them, leave the
// pose and its caller sound; a handler's own draw or copy of a skeleton raises each key's event once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/testing/builtin_calls.h"
#include "files/load_save.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/skeleton_sprites.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"

namespace skeleton_sprite_lifetime_game_test {

using core_testing::Arg;

constexpr int32_t kAnimationUpdate = 58;
constexpr int32_t kAnimationEvent = 59;

double Real(CInstance* self, const char* name, std::initializer_list<Arg> args = {}) {
    return core_testing::Call(name, args, self).v.real;
}

std::string Text(CInstance* self, const char* name, std::initializer_list<Arg> args = {}) {
    core_testing::Result result = core_testing::Call(name, args, self);
    EXPECT_EQ(result.v.kind, VALUE_STRING) << name;
    const char* text = Value_GetStringText(&result.v);
    return text != nullptr ? text : "";
}

void WriteFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(LoadSave_WriteFile(name.c_str(), reinterpret_cast<const uint8_t*>(text.data()),
                                   static_cast<int32_t>(text.size())));
}

// The arm's atlas and page and three skeletons over them: the arm (first animation "bend"), a copy whose first
// animation is "gone" and which has no "bend", and a copy whose "tick" has two event keys at its start and whose
// "bend" two half way through.
void WriteSkeletonFiles() {
    for (const char* atlas : {"arm.atlas", "lifted.atlas", "twice.atlas"}) WriteFile(atlas, kArmAtlas);
    WriteFile("arm.json", kArmSkeleton);
    std::string lifted = kArmSkeleton;
    lifted.replace(lifted.find("\"bend\""), 6, "\"gone\"");
    lifted.replace(lifted.find("\"tick\""), 6, "\"past\"");
    WriteFile("lifted.json", lifted);
    std::string twice = kArmSkeleton;
    for (const std::string key : {R"({"time": 0, "name": "step"})", R"({"time": 0.5, "name": "step"})"}) {
        twice.replace(twice.find(key), key.size(), key + ", " + key);
    }
    WriteFile("twice.json", twice);
    const datafile::SkeletonTexture page = ArmPage();
    ASSERT_TRUE(LoadSave_WriteFile("arm.png", page.image.data(), static_cast<int32_t>(page.image.size())));
}

// What the object's animation event, animation update and step do; set by each test, reset between them.
std::function<void(CInstance*)> g_animationEvent, g_animationUpdate, g_step;

void AnimationEvent(CInstance* self, CInstance*) {
    EventLog.push_back("animation event");
    if (g_animationEvent) g_animationEvent(self);
}
void AnimationUpdate(CInstance* self, CInstance*) {
    if (g_animationUpdate) g_animationUpdate(self);
}
void Step(CInstance* self, CInstance*) {
    if (g_step) g_step(self);
}

// An animation event deletes the sprite the instance shows.
void DeleteShownSprite(CInstance* self) { Real(self, "sprite_delete", {static_cast<double>(self->spriteIndex)}); }

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjShow_Other_59", AnimationEvent, nullptr},
                                           {"kzl_Object_ObjShow_Other_58", AnimationUpdate, nullptr},
                                           {"kzl_Object_ObjShow_Step_0", Step, nullptr}};

// Two instances of an object without a sprite.
std::vector<uint8_t> ShowGame() {
    TestGame game;
    datafile::ObjectDefinition show;
    show.name = "ObjShow";
    show.events = {{EVENT_OTHER, kAnimationEvent, 0}, {EVENT_OTHER, kAnimationUpdate, 1}, {EVENT_STEP, 0, 2}};
    game.objects = {show};
    game.header.roomOrder = {0};
    game.rooms = {TestRoom("room0", {0, 0}, 100001)};
    return game.Build();
}

class SkeletonSpriteLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        TestGameFunctions = kFunctions;
        EventLog.clear();
        g_animationEvent = g_animationUpdate = g_step = nullptr;
        harness_ = std::make_unique<RunnerHarness>(ShowGame(), TestGame_Link);
        ASSERT_TRUE(harness_->Started());
        ASSERT_NE(CurrentRoom, nullptr);
        first_ = CurrentRoom->activeInstances.first;
        ASSERT_NE(first_, nullptr);
        second_ = first_->next;
        ASSERT_NE(second_, nullptr);
        WriteSkeletonFiles();
    }
    void TearDown() override {
        if (harness_ != nullptr) {
            EXPECT_EQ(harness_->End(), 0);
        }
        harness_.reset();
        TestGameFunctions = {};
        g_animationEvent = g_animationUpdate = g_step = nullptr;
    }

    void Show(CInstance* instance, int32_t sprite) {
        Real(instance, "variable_instance_set", {static_cast<double>(instance->id), "sprite_index", sprite});
    }
    // Adds an arm from its files and shows it on the first instance; from the next frame its record plays "bend".
    int32_t ShowArm(const char* file = "arm.json") {
        const auto arm = static_cast<int32_t>(Real(first_, "sprite_add", {file, 1, 0, 0, 0, 0}));
        EXPECT_GE(arm, 0);
        Show(first_, arm);
        harness_->RunFrames(1);
        EXPECT_EQ(Text(first_, "skeleton_animation_get"), "bend");
        return arm;
    }

    // Runs frames until the animation event has been raised (at most four seconds of play).
    void RunToAnimationEvent() {
        for (int frame = 0; frame < 120 && EventLog.empty(); ++frame) harness_->RunFrames(1);
    }

    std::unique_ptr<RunnerHarness> harness_;
    CInstance* first_ = nullptr;
    CInstance* second_ = nullptr;
};

TEST_F(SkeletonSpriteLifetime, ADeletedSpriteTakesTheRecordsOfActiveAndDeactivatedInstancesWithIt) {
    const int32_t arm = ShowArm();
    Show(second_, arm);
    harness_->RunFrames(1);
    EXPECT_EQ(Text(second_, "skeleton_animation_get"), "bend");
    Real(first_, "instance_deactivate_object", {static_cast<double>(second_->id)});
    harness_->RunFrames(1);

    EXPECT_EQ(Real(first_, "sprite_delete", {arm}), 1);
    EXPECT_EQ(first_->skeleton, nullptr);
    EXPECT_EQ(second_->skeleton, nullptr);
    // The frame's collision pass and drawing find no skeleton; neither does a query.
    harness_->RunFrames(1);
    EXPECT_EQ(Text(first_, "skeleton_animation_get"), "");
    Real(first_, "instance_activate_all");
    harness_->RunFrames(1);
    EXPECT_EQ(Text(second_, "skeleton_animation_get"), "");
}

TEST_F(SkeletonSpriteLifetime, AReplacedSpriteGivesItsInstancesRecordsOfTheNewSkeleton) {
    const int32_t arm = ShowArm();
    EXPECT_EQ(Real(first_, "sprite_replace", {arm, "lifted.json", 1, 0, 0, 0, 0}), 1);
    harness_->RunFrames(1);
    // The new skeleton's first animation plays; the old one's names are unknown.
    EXPECT_EQ(Text(first_, "skeleton_animation_get"), "gone");
    EXPECT_EQ(Real(first_, "skeleton_animation_get_duration", {"bend"}), 0);
    EXPECT_EQ(Real(first_, "skeleton_animation_get_duration", {"gone"}), 1);

    // Replaced by an image, the sprite shows no skeleton.
    EXPECT_EQ(Real(first_, "sprite_replace", {arm, "arm.png", 1, 0, 0, 0, 0}), 1);
    harness_->RunFrames(1);
    EXPECT_EQ(Text(first_, "skeleton_animation_get"), "");
}

// The pose goes on to the second key, which the first one's event left in place.
TEST_F(SkeletonSpriteLifetime, AnAnimationEventThatDeletesTheShownSpriteEndsThePoseThatRaisedIt) {
    const int32_t arm = ShowArm("twice.json");
    g_animationEvent = DeleteShownSprite;
    Real(first_, "skeleton_animation_set", {"tick"});  // two event keys at its start
    RunToAnimationEvent();
    ASSERT_EQ(EventLog.size(), 2u);
    EXPECT_FALSE(Sprite_Exists(arm));
    EXPECT_EQ(first_->skeleton, nullptr);
    harness_->RunFrames(1);
    EXPECT_EQ(Text(first_, "skeleton_animation_get"), "");
}

// Chaining animations from an event: the event's changes to the tracks take effect after the pose that raised it,
// and the new animation plays from the next frame, from its start rather than from where "bend" was. The same calls
// on another track, or in the animation update event, do the same. "bend" has two event keys half way through, so
// a second key follows the first one's change.
TEST_F(SkeletonSpriteLifetime, AnAnimationEventThatSetsOrClearsATrackChangesWhatTheNextFramePlays) {
    const struct {
        const char* what;
        bool fromUpdate;  // called in the animation update event (once) rather than in the animation event
        std::function<void(CInstance*)> call;
        const char* track0;
        const char* track1;
    } cases[] = {
        {"set", false, [](CInstance* self) { Real(self, "skeleton_animation_set", {"lift"}); }, "lift", ""},
        {"clear", false, [](CInstance* self) { Real(self, "skeleton_animation_clear", {0}); }, "", ""},
        {"set on track 0", false, [](CInstance* self) { Real(self, "skeleton_animation_set_ext", {"tick", 0}); },
         "tick", ""},
        {"set on track 1", false, [](CInstance* self) { Real(self, "skeleton_animation_set_ext", {"lift", 1}); },
         "bend", "lift"},
        {"set in the update", true, [](CInstance* self) { Real(self, "skeleton_animation_set", {"lift"}); }, "lift",
         ""},
        {"clear in the update", true, [](CInstance* self) { Real(self, "skeleton_animation_clear", {0}); }, "", ""},
    };
    ShowArm("twice.json");
    for (const auto& c : cases) {
        EventLog.clear();
        Real(first_, "skeleton_animation_clear", {1});
        Real(first_, "skeleton_animation_set", {"bend"});
        if (c.fromUpdate) {
            bool called = false;
            g_animationUpdate = [&](CInstance* self) {
                if (self == first_ && !std::exchange(called, true)) c.call(self);
            };
            harness_->RunFrames(1);
            g_animationUpdate = nullptr;
            EXPECT_TRUE(called) << c.what;
        } else {
            g_animationEvent = c.call;
            RunToAnimationEvent();
            g_animationEvent = nullptr;
            EXPECT_EQ(EventLog.size(), 2u) << c.what;
        }
        EXPECT_EQ(Text(first_, "skeleton_animation_get"), c.track0) << c.what;
        EXPECT_EQ(Text(first_, "skeleton_animation_get_ext", {1}), c.track1) << c.what;
        harness_->RunFrames(1);
        EXPECT_EQ(Text(first_, "skeleton_animation_get"), c.track0) << c.what;
        if (std::string(c.track0) != "bend" && *c.track0 != '\0') {
            // Begun afresh: a frame or two in.
            const double frame = Real(first_, "skeleton_animation_get_frame", {0});
            EXPECT_GE(frame, 0.0) << c.what;
            EXPECT_LE(frame, 2.0) << c.what;
        }
    }
}

// A step event's query refreshes the box of a skeleton instance with a bounding box; the refresh's pose, the
// first at the new frame, raises the animation event that deletes the sprite the refresh was reading.
TEST_F(SkeletonSpriteLifetime, AQuerysBoxRefreshWhoseAnimationEventDeletesTheSpriteGoesOnWithoutIt) {
    const int32_t arm = ShowArm("twice.json");
    g_animationEvent = DeleteShownSprite;
    std::vector<double> answers;
    g_step = [&](CInstance* self) {
        if (self != first_) return;
        answers.push_back(Real(self, "collision_point", {self->x, self->y, 0, 1, 0}));
    };
    Real(first_, "skeleton_animation_set", {"tick"});
    RunToAnimationEvent();
    ASSERT_EQ(EventLog.size(), 2u);
    EXPECT_FALSE(Sprite_Exists(arm));
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), -4.0);  // no sprite, no box: nothing at the point
    harness_->RunFrames(1);
    EXPECT_EQ(answers.back(), -4.0);
}

// An animation event copies its instance; the copy's own pose raises the event again, which deletes the sprite
// both show. The copy, made on the skeleton that went, is not kept: the copied instance shows nothing.
TEST_F(SkeletonSpriteLifetime, AnInstanceCopiedInAnAnimationEventWhoseSpriteGoesMeanwhileKeepsNoSkeleton) {
    const int32_t arm = ShowArm("twice.json");
    bool copying = false;
    double copied = -1;
    g_animationEvent = [&](CInstance* self) {
        if (!std::exchange(copying, true)) {
            copied = Real(self, "instance_copy", {false});
        } else {
            DeleteShownSprite(self);
        }
    };
    Real(first_, "skeleton_animation_set", {"tick"});
    RunToAnimationEvent();
    ASSERT_GE(copied, 0);
    EXPECT_FALSE(Sprite_Exists(arm));
    CInstance* copy = Instance_FindById(static_cast<int32_t>(copied));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->skeleton, nullptr);
    harness_->RunFrames(2);
    EXPECT_EQ(Text(copy, "skeleton_animation_get"), "");
}

// The animation update event reads its own box, whose refresh poses the skeleton again: that pose raises no
// animation update of its own, and the handler reads the box of the pose: the hit box from 10 before the root.
TEST_F(SkeletonSpriteLifetime, AnAnimationUpdateThatReadsItsOwnBoxGetsItWithoutRaisingItselfAgain) {
    ShowArm();
    std::vector<double> lefts;
    g_animationUpdate = [&](CInstance* self) {
        if (self != first_) return;
        EventLog.push_back("animation update");
        lefts.push_back(Real(self, "variable_instance_get", {static_cast<double>(self->id), "bbox_left"}));
    };
    EventLog.clear();
    harness_->RunFrames(1);
    ASSERT_FALSE(lefts.empty());
    EXPECT_EQ(lefts.size(), EventLog.size());
    for (double left : lefts) EXPECT_EQ(left, std::trunc(first_->x - 10.0 + 0.5));
}

// What an animation event's handler draws of a skeleton sprite, another instance (the shower) showing it.
struct HandlerDraw {
    const char* what;
    std::function<void(CInstance* self, double sprite, double shower)> draw;
};

const HandlerDraw kHandlerDraws[] = {
    {"draw_skeleton",
     [](CInstance* self, double sprite, double) {
         Real(self, "draw_skeleton", {sprite, "tick", "", 0, 20, 24, 1, 1, 0, 0xFFFFFF, 1});
     }},
    {"draw_skeleton_time",
     [](CInstance* self, double sprite, double) {
         Real(self, "draw_skeleton_time", {sprite, "tick", "", 0, 20, 24, 1, 1, 0, 0xFFFFFF, 1});
     }},
    {"draw_skeleton_collision",
     [](CInstance* self, double sprite, double) {
         Real(self, "draw_skeleton_collision", {sprite, "tick", 0, 20, 24, 1, 1, 0, 0xFFFFFF});
     }},
    {"draw_skeleton_instance",
     [](CInstance* self, double, double shower) {
         Real(self, "draw_skeleton_instance", {shower, "tick", "", 0, 20, 24, 1, 1, 0, 0xFFFFFF, 1});
     }},
};

// A skeleton drawn or copied from an animation event's handler poses a record of its own, which passes the keys at
// its start afresh. The drawn skeleton's key, another sprite's, is raised on the instance once, from inside the
// draw; within that event's own handler the same draw raises it no more. A copy of the instance's own record passes
// the key being handled, which is not raised again. The outer handler keeps its event map throughout.
TEST_F(SkeletonSpriteLifetime, AnAnimationEventThatDrawsOrCopiesASkeletonSeesEachKeysEventOnce) {
    struct Case {
        const char* what;
        std::function<void(CInstance* self, double sprite, double shower)> act;
        int depth;  // the deepest event
    };
    std::vector<Case> cases;
    for (const HandlerDraw& d : kHandlerDraws) cases.push_back({d.what, d.draw, 2});
    cases.push_back({"draw_skeleton_instance of itself",
                     [](CInstance* self, double, double) {
                         Real(self, "draw_skeleton_instance",
                              {static_cast<double>(self->id), "tick", "", 0, 20, 24, 1, 1, 0, 0xFFFFFF, 1});
                     },
                     1});
    cases.push_back(
        {"instance_copy", [](CInstance* self, double, double) { Real(self, "instance_copy", {false}); }, 1});
    ShowArm();
    const double other = Real(first_, "sprite_add", {"arm.json", 1, 0, 0, 0, 0});
    ASSERT_GE(other, 0);
    Show(second_, static_cast<int32_t>(other));
    Real(second_, "skeleton_animation_set", {"lift"});  // which raises no event of its own
    for (const Case& c : cases) {
        EventLog.clear();
        int depth = 0, deepest = 0;
        bool acting = false, raisedInside = false, mapKept = true;
        g_animationEvent = [&](CInstance* self) {
            if (self != first_) return;
            ++depth;
            deepest = std::max(deepest, depth);
            raisedInside = raisedInside || acting;
            if (depth < 8) {  // far past what each case should reach, so that a runaway ends as a failure
                const int32_t map = run::eventData;
                const bool outer = std::exchange(acting, true);
                c.act(self, other, second_->id);
                acting = outer;
                mapKept = mapKept && run::eventData == map;
            }
            --depth;
        };
        Real(first_, "skeleton_animation_set", {"tick"});
        RunToAnimationEvent();
        g_animationEvent = nullptr;
        EXPECT_EQ(deepest, c.depth) << c.what;
        EXPECT_EQ(raisedInside, c.depth > 1) << c.what;
        EXPECT_TRUE(mapKept) << c.what;
    }
}

// An animation event's handler draws another skeleton sprite onto a surface; the draw's own pose raises the event
// again (or, for a sprite drawn at a frame, which poses the instance's own record, its animation update), whose
// handler deletes the sprite being drawn. The draw then draws nothing.
TEST_F(SkeletonSpriteLifetime, ASkeletonDeletedByTheEventItsOwnDrawRaisedDrawsNothing) {
    ShowArm();
    const double surface = Real(first_, "surface_create", {64, 48});
    ASSERT_GE(surface, 0);
    auto litPixels = [&] {
        int lit = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) lit += Real(first_, "surface_getpixel", {surface, x, y}) != 0 ? 1 : 0;
        }
        return lit;
    };
    std::vector<HandlerDraw> draws(std::begin(kHandlerDraws), std::end(kHandlerDraws));
    draws.push_back({"draw_sprite", [](CInstance* self, double sprite, double) {
                         Real(self, "draw_sprite", {sprite, 0, 20, 24});
                     }});
    for (const HandlerDraw& d : draws) {
        const double other = Real(first_, "sprite_add", {"arm.json", 1, 0, 0, 0, 0});
        ASSERT_GE(other, 0);
        Show(second_, static_cast<int32_t>(other));
        Real(second_, "skeleton_animation_set", {"lift"});
        // Drawn as it stands, the skeleton lights the surface.
        Real(first_, "surface_set_target", {surface});
        Real(first_, "draw_clear", {0});
        d.draw(first_, other, second_->id);
        Real(first_, "surface_reset_target");
        EXPECT_GT(litPixels(), 0) << d.what;

        EventLog.clear();
        bool drawing = false;
        g_animationUpdate = [&](CInstance* self) {
            if (drawing && self == first_) Real(self, "sprite_delete", {other});
        };
        g_animationEvent = [&](CInstance* self) {
            if (self != first_) return;
            if (std::exchange(drawing, true)) {
                Real(self, "sprite_delete", {other});
                return;
            }
            Real(self, "surface_set_target", {surface});
            Real(self, "draw_clear", {0});
            d.draw(self, other, second_->id);
            Real(self, "surface_reset_target");
            drawing = false;
        };
        Real(first_, "skeleton_animation_set", {"tick"});
        RunToAnimationEvent();
        g_animationEvent = g_animationUpdate = nullptr;
        EXPECT_FALSE(Sprite_Exists(static_cast<int32_t>(other))) << d.what;
        EXPECT_EQ(litPixels(), 0) << d.what;
    }
}

// place_meeting tests each instance found (A) against the one asking (B), refreshing B's box first; B's pose there,
// the first at B's new frame, passes the key half way through "bend" and raises B's animation event, whose handler
// deletes A's sprite. A, without its skeleton, meets nothing.
TEST_F(SkeletonSpriteLifetime, ASkeletonWhoseSpriteGoesInTheOtherInstancesBoxRefreshMeetsNothing) {
    ShowArm();
    const auto other = static_cast<int32_t>(Real(second_, "sprite_add", {"arm.json", 1, 0, 0, 0, 0}));
    Show(second_, other);
    harness_->RunFrames(1);
    g_animationEvent = [&](CInstance* self) {
        if (self == first_) Real(self, "sprite_delete", {other});
    };
    std::vector<double> meets;
    g_step = [&](CInstance* self) {
        if (self != first_ || !meets.empty()) return;
        Real(self, "skeleton_animation_set", {"bend"});
        self->imageIndex = 20;  // past the key
        meets.push_back(Real(self, "place_meeting", {self->x, self->y, second_->id}));
    };
    EventLog.clear();
    harness_->RunFrames(1);
    ASSERT_EQ(EventLog.size(), 1u);
    EXPECT_FALSE(Sprite_Exists(other));
    ASSERT_EQ(meets.size(), 1u);
    EXPECT_EQ(meets.back(), 0.0);
}

// The same test against an instance of a bitmap sprite (B): A's first event, in A's box refresh, plays "tick" on a
// second track and moves A, so that the test's own pose at A's new place passes that track's key at its start. That
// second event deletes B's sprite, which the test reads after its pose, or A's own, whose skeleton the test was
// answering for. Either way nothing is met.
TEST_F(SkeletonSpriteLifetime, ASpriteDeletedByTheEventOfTheSkeletonsTestPoseMeetsNothing) {
    for (const bool deleteSkeleton : {false, true}) {
        const auto skeleton = static_cast<int32_t>(Real(second_, "sprite_add", {"arm.json", 1, 0, 0, 0, 0}));
        Show(second_, skeleton);
        const auto plain = static_cast<int32_t>(Real(first_, "sprite_add", {"arm.png", 1, 0, 0, 0, 0}));
        Show(first_, plain);
        Real(first_, "sprite_collision_mask", {plain, 0, 0, 0, 0, 0, 0, 0, 0});  // precise
        second_->x = 0;
        harness_->RunFrames(1);
        const int32_t deleted = deleteSkeleton ? skeleton : plain;
        g_animationEvent = [&](CInstance* self) {
            if (self != second_) return;
            if (EventLog.size() == 1) {
                Real(self, "skeleton_animation_set_ext", {"tick", 1});
                self->x += 1;
            } else {
                Real(self, "sprite_delete", {deleted});
            }
        };
        std::vector<double> meets;
        g_step = [&](CInstance* self) {
            if (self != first_ || !meets.empty()) return;
            Real(second_, "skeleton_animation_set", {"bend"});
            second_->imageIndex = 20;  // past the key
            meets.push_back(Real(self, "place_meeting", {self->x, self->y, second_->id}));
        };
        EventLog.clear();
        harness_->RunFrames(1);
        g_animationEvent = g_step = nullptr;
        ASSERT_EQ(EventLog.size(), 2u) << deleteSkeleton;
        EXPECT_FALSE(Sprite_Exists(deleted)) << deleteSkeleton;
        ASSERT_EQ(meets.size(), 1u) << deleteSkeleton;
        EXPECT_EQ(meets.back(), 0.0) << deleteSkeleton;
    }
}

// A font made from an image sprite (one glyph, "A"), set for drawing, whose sprite then becomes a skeleton.
struct GlyphFont {
    double font;
    double glyphs;
};
GlyphFont SkeletonGlyphFont(CInstance* self) {
    const double glyphs = Real(self, "sprite_add", {"arm.png", 1, 0, 0, 0, 0});
    const double font = Real(self, "font_add_sprite", {glyphs, 'A', 0, 0});
    EXPECT_GE(font, 0);
    EXPECT_EQ(Real(self, "sprite_replace", {glyphs, "arm.json", 1, 0, 0, 0, 0}), 1);
    Real(self, "draw_set_font", {font});
    return {font, glyphs};
}

// A built-in that draws a skeleton sprite for each thing it walks, called from an animation event's handler: each
// draw poses the instance's own record, whose second animation update destroys what the walk holds. The walk ends
// without touching it again: at once, or, for a font, once the line it had placed is drawn.
TEST_F(SkeletonSpriteLifetime, AWalkOfDrawsWhoseAnimationUpdateDestroysWhatItWalksEndsWithoutIt) {
    struct Case {
        const char* what;
        // Makes what the walk goes over, drawn with sprite; answers its handle.
        std::function<double(CInstance* self, double sprite)> make;
        std::function<void(CInstance* self, double made, double sprite)> draw, destroy;
        std::function<bool(CInstance* self, double made, double sprite)> gone;
        int draws;  // the skeleton draws made, each raising one animation update
    };
    const Case cases[] = {
        {"part_system_drawit, the system destroyed",
         [](CInstance* self, double sprite) {
             const double system = Real(self, "part_system_create");
             Real(self, "part_system_automatic_draw", {system, 0});
             const double type = Real(self, "part_type_create");
             Real(self, "part_type_sprite", {type, sprite, 0, 0, 0});
             Real(self, "part_type_life", {type, 1000, 1000});
             Real(self, "part_particles_create", {system, 20, 24, type, 8});
             return system;
         },
         [](CInstance* self, double system, double) { Real(self, "part_system_drawit", {system}); },
         [](CInstance* self, double system, double) { Real(self, "part_system_destroy", {system}); },
         [](CInstance* self, double system, double) { return Real(self, "part_system_exists", {system}) == 0; },
         2},
        {"physics_particle_draw, the sprite deleted",
         [](CInstance* self, double) {
             Real(self, "physics_world_create", {0.1});
             for (int i = 0; i < 8; ++i) Real(self, "physics_particle_create", {0, 20 + i, 24, 0, 0, 0xFFFFFF, 1, 0});
             return 0.0;
         },
         [](CInstance* self, double, double sprite) { Real(self, "physics_particle_draw", {0, 0, sprite, 0}); },
         [](CInstance* self, double, double sprite) { Real(self, "sprite_delete", {sprite}); },
         [](CInstance*, double, double sprite) { return !Sprite_Exists(static_cast<int32_t>(sprite)); },
         2},
        {"action_draw_life_images, the sprite deleted",
         [](CInstance*, double) {
             run::lives = 4;
             return 0.0;
         },
         [](CInstance* self, double, double sprite) { Real(self, "action_draw_life_images", {20, 24, sprite}); },
         [](CInstance* self, double, double sprite) { Real(self, "sprite_delete", {sprite}); },
         [](CInstance*, double, double sprite) { return !Sprite_Exists(static_cast<int32_t>(sprite)); },
         2},
        {"draw_text in a sprite font, the font deleted",
         [](CInstance* self, double) { return SkeletonGlyphFont(self).font; },
         [](CInstance* self, double, double) { Real(self, "draw_text", {20, 24, "AAAA\nAA"}); },
         [](CInstance* self, double font, double) { Real(self, "font_delete", {font}); },
         [](CInstance* self, double font, double) { return Real(self, "font_exists", {font}) == 0; },
         4},
        {"draw_text_transformed in a sprite font, its sprite deleted",
         [](CInstance* self, double) { return SkeletonGlyphFont(self).glyphs; },
         [](CInstance* self, double, double) { Real(self, "draw_text_transformed", {20, 24, "AAAA", 1, 1, 30}); },
         [](CInstance* self, double glyphs, double) { Real(self, "sprite_delete", {glyphs}); },
         [](CInstance*, double glyphs, double) { return !Sprite_Exists(static_cast<int32_t>(glyphs)); },
         2},
    };
    ShowArm();
    for (const Case& c : cases) {
        const double other = Real(first_, "sprite_add", {"arm.json", 1, 0, 0, 0, 0});
        ASSERT_GE(other, 0);
        const double made = c.make(first_, other);
        EventLog.clear();
        int handlers = 0, updates = 0;
        bool drawing = false;
        g_animationUpdate = [&](CInstance* self) {
            if (!drawing || self != first_) return;
            if (++updates == 2) c.destroy(self, made, other);
        };
        g_animationEvent = [&](CInstance* self) {
            if (self != first_ || std::exchange(drawing, true)) return;
            ++handlers;
            c.draw(self, made, other);
            drawing = false;
        };
        Real(first_, "skeleton_animation_set", {"tick"});
        RunToAnimationEvent();
        g_animationEvent = g_animationUpdate = nullptr;
        EXPECT_EQ(handlers, 1) << c.what;
        EXPECT_EQ(updates, c.draws) << c.what;
        EXPECT_TRUE(c.gone(first_, made, other)) << c.what;
    }
}

}  // namespace skeleton_sprite_lifetime_game_test
