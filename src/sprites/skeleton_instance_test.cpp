// A skeleton record posed from an instance's frames: frame steps become animation time (forward across the wrap),
// poses raise the animation-update and animation events on the instance, and the queries and collision tests
// answer from the posed bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "datafile/game_data.h"
#include "ds/testing/replaced_maps.h"
#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton_instance.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/skeleton_texts.h"
#include "world/object.h"
#include "world/game_speed.h"
#include "world/run_state.h"
#include "world/testing/event_world.h"

namespace skeleton_instance_test {

std::vector<int32_t> g_events;  // subtypes of the other events run, in order
std::vector<bool> g_hadEventMap;

void LogOther(CInstance*, CInstance*) {
    g_events.push_back(CurrentEvent.eventNumber);
    g_hadEventMap.push_back(run::eventData >= 0);
}
// An animation-update handler that takes the skeleton away, as a change of sprite does.
void DropOwnSkeleton(CInstance* self, CInstance*) { CInstance_DropSkeleton(self); }
// An animation event that destroys event_data and makes a map of its own, which takes the freed handle.
std::vector<int32_t> g_replaced, g_gameMaps;
void ReplaceEventData(CInstance*, CInstance*) {
    g_replaced = {run::eventData};
    g_gameMaps = ds_testing::ReplaceMaps(g_replaced);
}
const CompiledFunction kFunctions[] = {{"log_other", LogOther, nullptr},
                                       {"drop_skeleton", DropOwnSkeleton, nullptr},
                                       {"replace_event_data", ReplaceEventData, nullptr}};

// A 10 x 10 sprite of one frame without masks, in the sprite table for as long as it lives.
struct TableSprite {
    TableSprite() : index(Sprite_Create()) {
        CSprite* sprite = Sprite_Get(index);
        sprite->frameCount = 1;
        sprite->width = sprite->height = 10;
    }
    ~TableSprite() { Sprite_Delete(index); }
    TableSprite(const TableSprite&) = delete;
    TableSprite& operator=(const TableSprite&) = delete;

    const int32_t index;
};

class SkeletonInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        g_hadEventMap.clear();
        std::string error;
        ASSERT_TRUE(atlas.Read(kArmAtlas, sizeof kArmAtlas - 1, nullptr, error)) << error;
        data = skeleton::ReadSkeletonData(kArmSkeleton, sizeof kArmSkeleton - 1, atlas, error);
        ASSERT_NE(data, nullptr) << error;
        const int32_t object = world.AddObject();
        world.AddEvent(object, EVENT_OTHER, 58, 0);
        world.AddEvent(object, EVENT_OTHER, 59, 0);
        dropper = world.AddObject();
        world.AddEvent(dropper, EVENT_OTHER, 58, 1);
        replacer = world.AddObject();
        world.AddEvent(replacer, EVENT_OTHER, 59, 2);
        world.Link();
        instance = Room_CreateInstanceDepth(&world.Room(), 0, 0, 0, object);
        // Ten frames per second of the sprite's own speed: a one-second animation lasts ten frames.
        savedNewFormat = gameData.header.newFormat;
        gameData.header.newFormat = true;
        sprite.playbackSpeed = 10.0f;
        sprite.speedType = 0;
    }
    void TearDown() override { gameData.header.newFormat = savedNewFormat; }

    EventWorld world{kFunctions};
    skeleton::Atlas atlas;
    std::unique_ptr<skeleton::SkeletonData> data;
    CInstance* instance = nullptr;
    int32_t dropper = -1;
    int32_t replacer = -1;  // its animation event replaces event_data
    CSprite sprite;
    bool savedNewFormat = false;
};

TEST_F(SkeletonInstanceTest, AStepAcrossTheWrapMovesForwardByOneFrameTime) {
    CSkeletonInstance record(data.get());
    record.SetAnimation("tick");  // an event key at the start of each one-second loop
    const SkeletonEventScope scope(instance);
    record.Pose(9.5f, 0, 0, 1, 1, 0, nullptr, &sprite);
    EXPECT_EQ(g_events, (std::vector<int32_t>{59}));  // the key at 0 s, passed on the way to 0.95 s
    EXPECT_EQ(g_hadEventMap, (std::vector<bool>{true}));
    EXPECT_EQ(run::eventData, -1);
    // 9.5 to 10.5 wraps to 0.5: the step is taken as one frame forward (0.1 s), across the loop's start.
    record.Pose(10.5f, 0, 0, 1, 1, 0, nullptr, &sprite);
    EXPECT_EQ(record.Direction(), 0);
    EXPECT_EQ(g_events, (std::vector<int32_t>{59, 59}));
}

// After the event the pose destroys the map it made for it, not the game's map that took the handle.
TEST_F(SkeletonInstanceTest, AMapTheGameMakesInAnAnimationEventOutlivesTheEventsMap) {
    CSkeletonInstance record(data.get());
    record.SetAnimation("tick");
    const SkeletonEventScope scope(Room_CreateInstanceDepth(&world.Room(), 0, 0, 0, replacer));
    record.Pose(9.5f, 0, 0, 1, 1, 0, nullptr, &sprite);
    ASSERT_EQ(g_gameMaps.size(), 1u) << "the event ran";
    ASSERT_EQ(g_gameMaps, g_replaced) << "the game's map took the handle";
    EXPECT_TRUE(ds_testing::GameMapsKept(g_gameMaps));
}

TEST_F(SkeletonInstanceTest, PosesRaiseAnimationUpdateEvenWhenNothingChanged) {
    CSkeletonInstance record(data.get());
    record.Pose(3.0f, 10, 20, 1, 1, 0, instance, &sprite);
    record.Pose(3.0f, 10, 20, 1, 1, 0, instance, &sprite);
    EXPECT_EQ(g_events, (std::vector<int32_t>{58, 58}));
    record.Pose(3.0f, 10, 20, 1, 1, 0, nullptr, &sprite);
    EXPECT_EQ(g_events.size(), 2u);
    // A frame set directly is posed again even at the same frame.
    const float before = record.Skeleton().bones[1].rotation;
    record.SetFrame(0, 5.0f);
    record.Pose(3.0f, 10, 20, 1, 1, 0, nullptr, &sprite);
    EXPECT_NE(record.Skeleton().bones[1].rotation, before);
}

TEST_F(SkeletonInstanceTest, AnUpdateEventThatTakesTheSkeletonAwayEndsThePoseSafely) {
    CInstance* owner = Room_CreateInstanceDepth(&world.Room(), 0, 0, 0, dropper);
    owner->skeleton = new CSkeletonInstance(data.get());
    EXPECT_FALSE(owner->skeleton->Pose(1.0f, 0, 0, 1, 1, 0, owner, &sprite));
    EXPECT_EQ(owner->skeleton, nullptr);
    CInstance_DropSkeleton(owner);  // frees the record the event took away, now that no pose runs
}

TEST_F(SkeletonInstanceTest, ANegativeScaleFlipsTheSkeletonAndKeepsTheRootScalePositive) {
    CSkeletonInstance record(data.get());
    record.Pose(0.0f, 50, 50, -2, 1, 0, nullptr, &sprite);
    EXPECT_EQ(record.Skeleton().scaleX, -1.0f);
    EXPECT_EQ(record.Skeleton().bones[0].scaleX, 2.0f);
    EXPECT_FLOAT_EQ(record.Skeleton().bones[1].worldX, -30.0f);
}

TEST_F(SkeletonInstanceTest, SlotQueriesReadAndChangeTheSlots) {
    CSkeletonInstance record(data.get());
    record.Skeleton().slots[0].colour = skeleton::Colour{1.0f, 0.5f, 0.0f, 1.0f};
    EXPECT_EQ(record.SlotColour("upper"), static_cast<double>(0xFF007FFFu));
    EXPECT_EQ(record.SlotColour("none"), -1.0);
    EXPECT_EQ(record.SlotAlpha("none"), 1.0f);
    EXPECT_EQ(record.AttachmentName("none"), "");
    EXPECT_EQ(record.SkinName(), "default");
    record.SetSkin("alt");
    EXPECT_EQ(record.SkinName(), "alt");
    EXPECT_EQ(record.AttachmentName("lower"), "lower");
    EXPECT_EQ(record.Skeleton().slots[1].attachment->width, 20.0f);  // the alt skin's one
    EXPECT_FALSE(record.SetSlotAttachment("none", "x", false));
    EXPECT_EQ(record.FrameCount("bend"), static_cast<int32_t>(GameSpeed_GetFPS()));
    EXPECT_EQ(record.Duration("lift"), 2.0f);
}

TEST_F(SkeletonInstanceTest, ACopyKeepsTheAnimationSkinAttachmentsAndMixes) {
    CSkeletonInstance record(data.get());
    record.SetAnimation("lift");
    record.SetSkin("alt");
    record.SetMix("lift", "bend", 0.5f);
    record.collisionDraw = true;
    record.Pose(4.0f, 30, 40, 1, 1, 0, nullptr, &sprite);
    const std::unique_ptr<CSkeletonInstance> copy = CSkeletonInstance::Copy(record);
    EXPECT_EQ(copy->AnimationName(0), "lift");
    EXPECT_EQ(copy->SkinName(), "alt");
    EXPECT_EQ(copy->AttachmentName("upper"), "upper");
    EXPECT_EQ(copy->AttachmentName("lower"), "");  // lift's key clears it
    EXPECT_TRUE(copy->collisionDraw);
    EXPECT_EQ(copy->Skeleton().x, 30.0f);
    EXPECT_EQ(copy->LastFrame(), 4.0f);
    // The mix came along: 0.4 s into bend (36 degrees) is 0.8 of the way through its half-second fade.
    copy->SetAnimation("bend");
    copy->Pose(4.0f, 30, 40, 1, 1, 0, nullptr, &sprite);
    EXPECT_NEAR(copy->Skeleton().bones[1].rotation, 28.8f, 1e-3f);
}

TEST_F(SkeletonInstanceTest, CollisionTestsAnswerFromTheBoundingPolygons) {
    CSkeletonInstance record(data.get());
    // The hit box is the square 40..60 around (50, 50).
    EXPECT_TRUE(record.CollidePoint(0, 50, 50, 1, 1, 0, 55, 45));
    EXPECT_FALSE(record.CollidePoint(0, 50, 50, 1, 1, 0, 65, 45));
    const struct {
        SpriteRect rect;
        bool collides;
    } rects[] = {
        {{45, 45, 55, 55}, false},  // wholly inside the polygon: no line crosses an edge
        {{0, 35, 100, 200}, false},  // the polygon wholly inside the rectangle, off its diagonal
        {{30, 30, 70, 70}, true},    // inside too, but the diagonal crosses it
        {{55, 55, 70, 70}, true},
        {{70, 70, 80, 80}, false},
    };
    for (const auto& r : rects) {
        EXPECT_EQ(record.CollideRectangle(0, 50, 50, 1, 1, 0, r.rect), r.collides) << r.rect.left;
    }
    EXPECT_TRUE(record.CollideLine(0, 50, 50, 1, 1, 0, 0, 50, 100, 50));
    EXPECT_TRUE(record.CollideEllipse(0, 50, 50, 1, 1, 0, SpriteRect{55, 55, 70, 70}));
    EXPECT_FALSE(record.CollideEllipse(0, 50, 50, 1, 1, 0, SpriteRect{58, 58, 80, 80}));  // only its box corner

    SpriteRect box;
    ASSERT_TRUE(record.GetBoundingBox(box, 0, 50, 50, 1, 1, 0));
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.bottom, 60);

    CSkeletonInstance other(data.get());
    EXPECT_TRUE(record.CollideSkeleton(0, 50, 50, 1, 1, 0, other, 0, 65, 50, 1, 1, 0));
    EXPECT_FALSE(record.CollideSkeleton(0, 50, 50, 1, 1, 0, other, 0, 90, 50, 1, 1, 0));
}

TEST_F(SkeletonInstanceTest, ASpriteWithoutMasksIsTestedByItsFrameRectangle) {
    CSkeletonInstance record(data.get());
    const TableSprite other;
    EXPECT_TRUE(record.CollideSprite(0, 50, 50, 1, 1, 0, other.index, 7, SpriteRect{55, 55, 64, 64}, 55, 55, 1, 1, 0));
    EXPECT_FALSE(record.CollideSprite(0, 50, 50, 1, 1, 0, other.index, 7, SpriteRect{70, 70, 79, 79}, 70, 70, 1, 1, 0));
    // A sprite that is no more (or never was) meets nothing.
    EXPECT_FALSE(record.CollideSprite(0, 50, 50, 1, 1, 0, -1, 7, SpriteRect{55, 55, 64, 64}, 55, 55, 1, 1, 0));
}

TEST_F(SkeletonInstanceTest, FarOffOrNotANumberPlacesGiveDefinedBoxesAndMisses) {
    // A side beyond the 32-bit range arrives as the lowest value, as plain sprites' sides do; an ellipse about
    // (50, 50) lies in the polygon only when it is stretched over it.
    const struct {
        float x, xscale;
        int32_t left, right;
        bool ellipse;
    } boxes[] = {{3e9f, 1, INT32_MIN, INT32_MIN, false},
                 {50, 3e9f, INT32_MIN, INT32_MIN, true},
                 {-3e9f, 1, INT32_MIN, INT32_MIN, false}};
    for (const auto& b : boxes) {
        CSkeletonInstance record(data.get());
        SpriteRect box{};
        ASSERT_TRUE(record.GetBoundingBox(box, 0, b.x, 50, b.xscale, 1, 0)) << b.x << " " << b.xscale;
        EXPECT_EQ(box.left, b.left) << b.x << " " << b.xscale;
        EXPECT_EQ(box.right, b.right) << b.x << " " << b.xscale;
        EXPECT_EQ(box.top, 40) << b.x << " " << b.xscale;
        EXPECT_EQ(record.CollideEllipse(0, b.x, 50, b.xscale, 1, 0, SpriteRect{0, 0, 100, 100}), b.ellipse)
            << b.x << " " << b.xscale;
    }
    // The other sprite's mask point is tested before it is converted: one not a number, or 2^31 and more away,
    // misses; a sprite scaled to almost nothing still has its origin's column.
    CSkeletonInstance record(data.get());
    const TableSprite other;
    const struct {
        float x, xscale;
        bool collides;
    } others[] = {{50, std::nanf(""), false}, {3e9f, 1, false}, {-3e9f, 1, false}, {50, 1e-30f, true}};
    for (const auto& o : others) {
        EXPECT_EQ(record.CollideSprite(0, 50, 50, 1, 1, 0, other.index, 0, SpriteRect{0, 0, 100, 100}, o.x, 50,
                                       o.xscale, 1, 0),
                  o.collides)
            << o.x << " " << o.xscale;
    }
}

TEST_F(SkeletonInstanceTest, AnEllipseNearTheEndOfThe32BitRangeIsTestedAboutItsCentre) {
    // The polygon, stretched to 2e9 +- 1280 across, holds the centre of the first ellipse and nothing of the
    // second; either's sides add up past the 32-bit range.
    CSkeletonInstance record(data.get());
    EXPECT_TRUE(record.CollideEllipse(0, 2e9f, 50, 128, 1, 0, SpriteRect{2000000000 - 64, 40, 2000000000 + 64, 60}));
    EXPECT_FALSE(record.CollideEllipse(0, 2e9f, 50, 128, 1, 0, SpriteRect{2000002000, 40, 2000002128, 60}));
}

TEST_F(SkeletonInstanceTest, AnAnimationTooLongToCountInFramesAnswersTheLowestWholeNumber) {
    // The longest the reader takes, a thousand million seconds, is more frames than 32 bits count.
    const char text[] = R"({"bones": [{"name": "root"}],
      "animations": {"ages": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1e9, "angle": 9}]}}}}})";
    std::string error;
    auto ages = skeleton::ReadSkeletonData(text, sizeof text - 1, atlas, error);
    ASSERT_NE(ages, nullptr) << error;
    CSkeletonInstance record(ages.get());
    EXPECT_EQ(record.FrameCount("ages"), INT32_MIN);
}

TEST_F(SkeletonInstanceTest, ABoundsFreeSkeletonNeverCollides) {
    const char text[] = R"({"bones": [{"name": "root"}]})";
    std::string error;
    auto bare = skeleton::ReadSkeletonData(text, sizeof text - 1, atlas, error);
    ASSERT_NE(bare, nullptr) << error;
    CSkeletonInstance record(bare.get());
    SpriteRect box{};
    EXPECT_FALSE(record.GetBoundingBox(box, 0, 0, 0, 1, 1, 0));
    EXPECT_FALSE(record.CollidePoint(0, 0, 0, 1, 1, 0, 0, 0));
    EXPECT_EQ(record.BoundsCount(), 0);
}

}  // namespace skeleton_instance_test
