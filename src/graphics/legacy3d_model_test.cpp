// Old-format 3D models: ids, the text format both ways (file and buffer, line ends, bad versions and counts), a
// model destroyed while a call reads its file name, and recording once per texture with recolouring of what took
// the draw colour.
#include "graphics/legacy3d_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/ibuffer.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/to_string_struct.h"
#include "files/load_save.h"
#include "graphics/draw_state.h"
#include "graphics/legacy3d_builtins.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"

namespace legacy3d_model_test {

using core_testing::Arg;
using core_testing::Result;

// Calls the builtins by name, as game code does, and inspects the records through Model3D_Get. Ids
// made through Create are noted and destroyed in TearDown, so a test that stops half way leaves no
// models behind for the next one.
class Models : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("d3d_model_create", [] {
            Function_AddGroup(Legacy3DPrimitiveBuiltins());
            Function_AddGroup(Legacy3DModelBuiltins());
        });
    }
    void TearDown() override {
        // An id may be in the list twice, when it was reused, or may be destroyed already;
        // destroying an id without a model does nothing.
        for (int32_t id : created) Model3D_Destroy(id);
    }
    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    int32_t Create() {
        created.push_back(static_cast<int32_t>(Call("d3d_model_create").v.real));
        return created.back();
    }
    // Flattens each item to eleven numbers, the kind and then the ten slots, so that whole models
    // compare with ==. The id must name a model, as the pointer is not tested.
    static std::vector<std::vector<double>> Items(int32_t id) {
        std::vector<std::vector<double>> items;
        const Model3D* model = Model3D_Get(id);
        for (const ModelItem& item : model->items) {
            std::vector<double> row = {static_cast<double>(item.kind)};
            for (int32_t s = 0; s < 10; ++s) {
                // Both arms of the conditional meet in float, so integer slots pass through it
                // too. The values used here survive that: 16777215 is 2^24 - 1 and INT32_MIN is a
                // power of two.
                row.push_back(ModelItem_IntegerSlot(item.kind, s) ? item.s[s].i : item.s[s].f);
            }
            items.push_back(row);
        }
        return items;
    }
    std::vector<int32_t> created;
};

TEST_F(Models, DestroyedIdsAreReusedLowestFirstAndBadIdsIgnored) {
    const int32_t a = Create(), b = Create(), c = Create();
    // b is released before a, so handing ids out in order of release would give b first; a
    // followed by b needs the lowest free id.
    Call("d3d_model_destroy", {b});
    Call("d3d_model_destroy", {a});
    // Made directly rather than through Create, since a and b are already in the list that
    // TearDown destroys.
    EXPECT_EQ(Model3D_Create(), a);
    EXPECT_EQ(Model3D_Create(), b);
    ASSERT_NE(Model3D_Get(c), nullptr);
    for (const int32_t bad : {-1, b + 1000}) {
        Call("d3d_model_vertex", {bad, 1, 2, 3});
        Call("d3d_model_destroy", {bad});
    }
    Call("d3d_model_destroy", {c});
    Call("d3d_model_vertex", {c, 1, 2, 3});
    EXPECT_EQ(Model3D_Get(c), nullptr);
}

TEST_F(Models, ItemsSurviveSavingAndLoadingExactly) {
    const int32_t id = Create();
    Call("d3d_model_primitive_begin", {id, 5});
    // The fractions are exact in binary and fit in four decimals, so the file form's "%10.4f"
    // loses nothing and the loaded items can be compared for equality.
    Call("d3d_model_vertex_colour", {id, 1.5, -2.25, 3, 16777215, 0.5});
    Call("d3d_model_vertex_normal_texture_colour", {id, 1, 2, 3, 0, 0, 1, 0.25, 0.75, 0x123456, 1});
    Call("d3d_model_primitive_end", {id});
    Call("d3d_model_cylinder", {id, 0, 0, 0, 10, 10, 20, 1, 2, 1, 24});
    Call("d3d_model_ellipsoid", {id, 0, 0, 0, 1, 1, 1, 1, 1, 17});
    const std::vector<std::vector<double>> items = Items(id);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[4], (std::vector<double>{11, 0, 0, 0, 10, 10, 20, 1, 2, 1, 24}));

    Call("d3d_model_save", {id, "model.txt"});
    const int32_t fromFile = Create();
    EXPECT_EQ(Call("d3d_model_load", {fromFile, "model.txt"}).v.real, 1);
    EXPECT_EQ(Items(fromFile), items);

    // The text of six items is longer than 64 bytes, so the save has to grow the buffer as well.
    const int32_t buffer = Buffer_Create(64, eBuffer_Grow, 1);
    Call("d3d_model_save_buffer", {id, buffer});
    // Saving leaves the position at the start, so the load below needs no seek.
    EXPECT_EQ(Buffer_Get(buffer)->position, 0);
    const int32_t fromBuffer = Create();
    Call("d3d_model_load_buffer", {fromBuffer, buffer});
    EXPECT_EQ(Items(fromBuffer), items);
    Buffer_Free(buffer);
    LoadSave_DeleteFile("model.txt");
}

TEST_F(Models, TextIsReadWhateverTheLineEndsAndCountsOnlyBoundTheLines) {
    const std::vector<std::vector<double>> expected = {{2, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0},
                                                       {3, 4, 5, 6, 255, 1, 0, 0, 0, 0, 0}};
    // Each line followed by a zero byte, the last one by the literal's own; the colour is truncated.
    static constexpr char kZeroTerminated[] = "100\n\0002\n\0002 1 2 3 0 0 0 0 0 0 0\n\0003 4 5 6 255.9 1 0 0 0 0 0\n";
    // Here read is the expected answer of Model3D_Read and items what the model holds afterwards.
    // The zeros case passes a size, because a string built from the pointer alone would end at the
    // first zero byte, right after the version line. The huge count also rules out reserving room
    // by it: 2000000000 items of 44 bytes would take 88 GB.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::vector<double>> items;
        bool read;
    } cases[] = {
        {"CR LF", "100\r\n2\r\n2 1 2 3 0 0 0 0 0 0 0\r\n3 4 5 6 255 1 0 0 0 0 0\r\n", expected, true},
        {"zeros", std::string(kZeroTerminated, sizeof kZeroTerminated), expected, true},
        {"LF", "100\n2\n2 1 2 3 0 0 0 0 0 0 0\n3 4 5 6 255 1 0 0 0 0 0\n", expected, true},
        {"huge count", "100\n2000000000\n2 1 2 3 0 0 0 0 0 0 0\n3 4 5 6 255 1 0 0 0 0 0", expected, true},
        {"count below the lines", "100\n1\n2 1 2 3 0 0 0 0 0 0 0\n3 4 5 6 255 1 0 0 0 0 0\n", {expected[0]}, true},
        {"wrong version", "101\n1\n2 1 2 3 0 0 0 0 0 0 0\n", {}, false},
        // A whole-number field past an int32 or no number at all reads as the processor's indefinite integer.
        {"integers past an int", "100\n2\n3 4 5 6 1e30 1 0 0 0 0 0\n3 4 5 6 nan 1 0 0 0 0 0\n",
         {{3, 4, 5, 6, INT32_MIN, 1, 0, 0, 0, 0, 0}, {3, 4, 5, 6, INT32_MIN, 1, 0, 0, 0, 0, 0}}, true},
        {"empty", "", {}, false},
    };
    const int32_t id = Create();
    for (const auto& c : cases) {
        // Puts an item in before each case, so that the refused sources, which expect no items,
        // show that reading cleared the model and not merely that it was empty.
        Call("d3d_model_vertex", {id, 9, 9, 9});
        EXPECT_EQ(Model3D_Read(*Model3D_Get(id), c.text), c.read) << c.what;
        EXPECT_EQ(Items(id), c.items) << c.what;
    }
}

// The file name's text form runs game code that destroys the model the call was given, and in the second run makes
// another, which takes its id: the call loads or saves nothing, and the new model keeps what the game put in it.
TEST_F(Models, AModelDestroyedWhileItsFileNameIsReadIsNeitherLoadedNorSaved) {
    const int32_t source = Create();
    // Two items unlike the single vertex of the remade model, so a load that landed in the new
    // model would show in its items.
    Call("d3d_model_block", {source, 0, 0, 0, 1, 1, 1, 1, 1});
    Call("d3d_model_wall", {source, 0, 0, 0, 2, 2, 2, 1, 1});
    Call("d3d_model_save", {source, "held_source.txt"});
    const std::vector<double> made = {2, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0};
    for (const char* builtin : {"d3d_model_load", "d3d_model_save"}) {
        for (const bool remake : {false, true}) {
            const int32_t id = Create();
            int32_t again = -1;
            // Converting this argument to text runs the lambda, so the model vanishes between the
            // handler's two lookups. Running on the first reading only keeps a later reading from
            // destroying the remade model.
            const core_testing::ToStringStruct name(
                std::string(builtin) == "d3d_model_load" ? "held_source.txt" : "held_saved.txt",
                [&] {
                    Call("d3d_model_destroy", {id});
                    if (!remake) return;
                    again = static_cast<int32_t>(Call("d3d_model_create").v.real);
                    Call("d3d_model_vertex", {again, made[1], made[2], made[3]});
                },
                core_testing::ToStringStruct::Runs::FirstReadingOnly);
            Call(builtin, {id, name.value});
            const std::string what = std::string(builtin) + (remake ? ", remade" : "");
            // Confirms that the conversion ran; otherwise the model was never destroyed during the
            // call and the case tests nothing.
            EXPECT_GT(name.Readings(), 0) << what;
            EXPECT_FALSE(LoadSave_SaveFileExists("held_saved.txt")) << what;
            if (!remake) {
                EXPECT_EQ(Model3D_Get(id), nullptr) << what;
                // Items must not be reached here, since it would dereference the null model.
                continue;
            }
            ASSERT_EQ(again, id) << what;
            EXPECT_EQ(Items(again), std::vector<std::vector<double>>{made}) << what;
        }
    }
    LoadSave_DeleteFile("held_source.txt");
}

TEST_F(Models, AMissingFileAnswersZeroAndLeavesTheModel) {
    const int32_t id = Create();
    Call("d3d_model_block", {id, 0, 0, 0, 1, 1, 1, 1, 1});
    EXPECT_EQ(Call("d3d_model_load", {id, "no_such_model.txt"}).v.real, 0);
    // Still the one block: the call gives up before the reading that would have cleared it.
    EXPECT_EQ(Items(id).size(), 1u);
}

TEST_F(Models, DrawingRecordsOncePerTextureAndRecoloursWhatTookTheDrawColour) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    const int32_t id = Create();
    Call("d3d_model_block", {id, 0, 0, 0, 1, 1, 1, 1, 1});
    Model3D& model = *Model3D_Get(id);
    GR_SetDrawColour(0x102030);
    Call("d3d_model_draw", {id, 0, 0, 0, -1});
    ASSERT_EQ(model.batches.size(), 1u);
    const RecordedBatch& batch = model.batches.front();
    // Six faces of two triangles with three corners each make 36.
    ASSERT_EQ(batch.triangles.vertices.size(), 36u);
    const VertexBufferNode* uploaded = batch.triangles.node;
    EXPECT_NE(uploaded, nullptr);
    Call("d3d_model_draw", {id, 5, 0, 0, -1});
    // Drawing at x = 5 keeps the same uploaded node: the position is applied when drawing and is
    // not part of the recorded vertices.
    EXPECT_EQ(batch.triangles.node, uploaded);

    GR_SetDrawColour(0x405060);
    Call("d3d_model_draw", {id, 0, 0, 0, -1});
    EXPECT_EQ(model.batches.size(), 1u);
    // The mask matches DrawColour in legacy3d_primitive.cpp, which clears the lowest bit of
    // colours taken from the draw colour.
    EXPECT_EQ(batch.triangles.vertices[0].colour, GR_GetDrawColour() & ~1u);
    // A different texture argument from -1, so it gets a batch of its own beside the first.
    Call("d3d_model_draw", {id, 0, 0, 0, GR_WhiteTexture});
    EXPECT_EQ(model.batches.size(), 2u);

    // Vertices with their own colour keep it.
    const int32_t own = Create();
    // Kind 4 needs at least three vertices, just the number added below; with fewer, nothing would
    // be recorded.
    Call("d3d_model_primitive_begin", {own, 4});
    for (int i = 0; i < 3; ++i) Call("d3d_model_vertex_colour", {own, i, 0, 0, 0x0000FF, 1});
    Call("d3d_model_primitive_end", {own});
    Call("d3d_model_draw", {own, 0, 0, 0, -1});
    GR_SetDrawColour(0x00FF00);
    Call("d3d_model_draw", {own, 0, 0, 0, -1});
    // Alpha 1 gives the top byte FF. The lowest bit, which marks a vertex's own colour, is already
    // set in 0x0000FF, so the value is unchanged by it.
    EXPECT_EQ(Model3D_Get(own)->batches.front().triangles.vertices[0].colour, 0xFF0000FFu);
    TestDevice_ReadFrame();
}

}  // namespace legacy3d_model_test
