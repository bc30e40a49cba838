/*
 * These tests call the texture-group functions by name, the way a script would, and check their
 * answers, their printed messages and the device state they leave. The fixture loads a small file
 * of three pages and two groups before a test, and skips the test when there is no OpenGL device.
 * Expectations build on one another inside a test, since a flush or prefetch changes what the next
 * readiness question answers, so the order of the calls matters.
 */
#include "graphics/texture_group_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/captured_stdout.h"
#include "graphics/testing/test_device.h"
#include "graphics/surface.h"
#include "graphics/testing/written_texture_chunks.h"
#include "graphics/texture_debug.h"
#include "graphics/texture_object.h"
#include "texture_writer.h"

namespace texture_group_builtins_test {

using core_testing::Arg;
using core_testing::Result;

// Builds a raw texture block: the four tag letters, then width 2, height 2 and format 0 as
// little-endian 32-bit numbers. That is 16 header bytes plus 2 * 2 * 4 = 16 pixel bytes, exactly
// what the loader's size check asks for.
std::vector<uint8_t> RawPage(uint8_t grey) {
  std::vector<uint8_t> block = {'R', 'A', 'W', ' ', 2, 0, 0, 0,
                                2,   0,   0,   0,   0, 0, 0, 0};
  block.resize(block.size() + 2 * 2 * 4, grey);
  return block;
}

// Three pages: "Level" holds pages 0 and 2, "Empty" none.
void WriteGroupsFile(datafile::DataFileWriter &writer) {
  datafile::WriteTexturePages(
      writer, false,
      {{.data = RawPage(1)}, {.data = RawPage(2)}, {.data = RawPage(3)}});
  // After the name come the pages, the sprites, a list left empty in both groups, the fonts and
  // the tilesets. Sprites 7, 3, 11 and tilesets 9, 8 are deliberately out of numeric order, so a
  // sorted answer would fail the list test.
  datafile::WriteTextureGroups(writer,
                               {{"Level", {0, 2}, {7, 3, 11}, {}, {4}, {9, 8}},
                                {"Empty", {}, {}, {}, {}, {}}});
}

datafile::DataFileWriter &GroupsFile() {
  static datafile::DataFileWriter writer;
  // The static initialiser runs the writing once, however many tests ask for the file; writing
  // again would add the chunks a second time.
  static const bool written = (WriteGroupsFile(writer), true);
  (void)written;
  return writer;
}

class TextureGroupBuiltins : public testing::Test {
protected:
  void SetUp() override {
    if (!TestDevice_Ensure())
      GTEST_SKIP() << "no OpenGL device";
    // The leading :: is needed because inside this class the plain name means the fixture itself
    // and not the function that returns the built-ins.
    core_testing::RegisterOnce(
        "texture_flush", [] { Function_AddGroup(::TextureGroupBuiltins()); });
    // The groups must be loaded before the pages, because loading the pages rewrites the page
    // numbers the groups hold.
    ASSERT_TRUE(m_file.Load("TGIN"));
    ASSERT_TRUE(m_file.Load(
        "TXTR")); // the pages' slots replace the groups' page numbers
  }
  // The switch is global, so a test that stops early with it on would otherwise add messages to
  // the output that later tests compare exactly.
  void TearDown() override { TextureDebugMessages = false; }

  static Result Call(const char *name, std::initializer_list<Arg> args) {
    return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
  }
  // A wrong kind is recorded as a failure and answered with -99, a value that no expectation here
  // uses, so the caller's comparison fails too.
  static double Real(const char *name, std::initializer_list<Arg> args) {
    const Result r = Call(name, args);
    EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
    return r.v.kind == VALUE_REAL ? r.v.real : -99.0;
  }
  // An empty list still has to come as an array with one row of length 0. Any other shape adds a
  // failure of its own, so the empty vector returned then cannot pass for a correct empty answer.
  static std::vector<double> Row(const char *name,
                                 std::initializer_list<Arg> args) {
    const Result r = Call(name, args);
    if (r.v.kind != VALUE_ARRAY || r.v.arr == nullptr ||
        r.v.arr->rowCount != 1) {
      ADD_FAILURE() << name << " did not answer an array of one row";
      return {};
    }
    const ValueArrayRow &row = r.v.arr->rows[0];
    std::vector<double> values;
    for (int32_t i = 0; i < row.length; ++i)
      values.push_back(row.cells[i].real);
    return values;
  }

  WrittenTextureChunks m_file{GroupsFile()};
};

TEST_F(TextureGroupBuiltins, ReadinessFollowsFlushAndPrefetch) {
  // The built-ins take texture slots, not page numbers, so the slot is looked up after loading.
  const double page0 = TXTR_PageSlot(0);
  const double page1 = TXTR_PageSlot(1);
  EXPECT_EQ(Real("texture_prefetch", {"Level"}), -1.0);
  EXPECT_EQ(Real("texture_is_ready", {"Level"}), 1.0);
  EXPECT_EQ(Real("texture_is_ready", {page0}), 1.0);
  EXPECT_EQ(Real("texture_is_ready", {page1}),
            0.0); // not in the group, never uploaded

  // Flushing the group releases pages 0 and 2 together. Prefetching page 0 alone then makes that
  // page ready but not the group, which needs all its members.
  EXPECT_EQ(Real("texture_flush", {"Level"}), -1.0);
  EXPECT_EQ(Real("texture_is_ready", {"Level"}), 0.0);
  EXPECT_EQ(Real("texture_is_ready", {page0}), 0.0);

  EXPECT_EQ(Real("texture_prefetch", {page0}), -1.0);
  EXPECT_EQ(Real("texture_is_ready", {page0}), 1.0);
  EXPECT_EQ(Real("texture_is_ready", {"Level"}), 0.0); // page 2 still released
  EXPECT_EQ(Real("texture_prefetch", {"Level"}), -1.0);
  EXPECT_EQ(Real("texture_is_ready", {"Level"}), 1.0);

  // A group without members has nothing left to upload and so counts as ready.
  EXPECT_EQ(Real("texture_is_ready", {"Empty"}), 1.0);
}

// An unknown group name is reported on the console and still gets the built-in's usual answer: -1
// from the two commands, 0 from the readiness question.
TEST_F(TextureGroupBuiltins, UnknownNamesAndSlots) {
  struct Case {
    const char *builtin;
    double answer;
  };
  for (const Case &c :
       {Case{"texture_flush", -1.0}, Case{"texture_prefetch", -1.0},
        Case{"texture_is_ready", 0.0}}) {
    double answer = 0;
    const std::string printed =
        CapturedStdout([&] { answer = Real(c.builtin, {"Nowhere"}); });
    EXPECT_EQ(answer, c.answer) << c.builtin;
    EXPECT_NE(printed.find(std::string(c.builtin) +
                           "(): Texture group Nowhere not found\n"),
              std::string::npos)
        << printed;
    // A number that is no slot is skipped without a word.
    EXPECT_EQ(CapturedStdout([&] { answer = Real(c.builtin, {123456}); }), "");
    EXPECT_EQ(answer, c.answer) << c.builtin;
  }
  EXPECT_EQ(Real("texture_is_ready", {-5}), 0.0);
}

// A surface's pixels exist only in its device texture: flushing its slot
// keeps it, so the surface still draws and can be drawn on.
TEST_F(TextureGroupBuiltins, FlushingASurfacesTextureKeepsItsDeviceTexture) {
  const int32_t surface = Surface_Create(8, 8, -1);
  ASSERT_TRUE(Surface_Exists(surface));
  ASSERT_TRUE(Surface_SetTarget(0, surface)); // made on the device by its use
  ASSERT_TRUE(Surface_ResetTarget());
  const int32_t slot = Surface_GetTexture(surface);
  TextureObject *texture = GR_Texture_GetSlot(slot)->texture;
  ASSERT_NE(texture->device, nullptr);
  // The command answers -1 here as well, so only the device pointer and the readiness answer show
  // that the texture was kept.
  EXPECT_EQ(Real("texture_flush", {slot}), -1.0);
  EXPECT_NE(texture->device, nullptr);
  EXPECT_EQ(Real("texture_is_ready", {slot}), 1.0);
  Surface_Free(surface, false);
}

TEST_F(TextureGroupBuiltins, MemberListsInStoredOrder) {
  EXPECT_EQ(Row("texturegroup_get_textures", {"Level"}),
            (std::vector<double>{static_cast<double>(TXTR_PageSlot(0)),
                                 static_cast<double>(TXTR_PageSlot(2))}));
  EXPECT_EQ(Row("texturegroup_get_sprites", {"Level"}),
            (std::vector<double>{7, 3, 11}));
  EXPECT_EQ(Row("texturegroup_get_fonts", {"Level"}), (std::vector<double>{4}));
  EXPECT_EQ(Row("texturegroup_get_tilesets", {"Level"}),
            (std::vector<double>{9, 8}));
  // An unknown group gives the same empty row as a group without members, not an error value.
  EXPECT_EQ(Row("texturegroup_get_sprites", {"Nowhere"}),
            std::vector<double>{});
  EXPECT_EQ(Row("texturegroup_get_textures", {"Empty"}), std::vector<double>{});
  // One argument too many gives the number -1 in place of an array.
  EXPECT_EQ(Real("texturegroup_get_fonts", {"Level", 1}), -1.0);
}

TEST_F(TextureGroupBuiltins, DebugMessagesNameTheGroup) {
  EXPECT_EQ(Real("texture_debug_messages", {1}), -1.0);
  const std::string slot = std::to_string(TXTR_PageSlot(0));
  // The page must not be on the device yet at this point, because the message is printed only when
  // a texture becomes uploaded. The flush below in turn needs the upload made here.
  EXPECT_NE(
      CapturedStdout([&] { Real("texture_prefetch", {TXTR_PageSlot(0)}); })
          .find("Texture unpacked - Group: \"Level\", Texture ID: " + slot +
                ", Width: 2, Height 2\n"),
      std::string::npos);
  EXPECT_NE(CapturedStdout([&] { Real("texture_flush", {TXTR_PageSlot(0)}); })
                .find("Texture flushed - Group: \"Level\", Texture ID: " +
                      slot + ", Width: 2, Height 2\n"),
            std::string::npos);
  Real("texture_debug_messages", {0});
  // Page 1 has not been uploaded in this test, so the prefetch has real work to do and the silence
  // comes from the switch being off.
  EXPECT_EQ(
      CapturedStdout([&] { Real("texture_prefetch", {TXTR_PageSlot(1)}); }),
      "");
}

} // namespace texture_group_builtins_test
