// What the skeleton reader refuses before it builds anything: texts of an exporter version it does not read, and
// arrays larger than any skeleton holds. Fixtures are written as the exporting tool writes them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/skeleton_data.h"
#include "sprites/testing/skeleton_texts.h"

namespace skeleton_json_test {

using namespace skeleton;

struct Loaded {
    Atlas atlas;
    std::unique_ptr<SkeletonData> data;
    std::string error;

    explicit Loaded(const std::string& json) {
        EXPECT_TRUE(atlas.Read(kArmAtlas, sizeof kArmAtlas - 1, nullptr, error)) << error;
        data = ReadSkeletonData(json.data(), json.size(), atlas, error);
    }
};

// The tool's header, then a bone "follower" given half of "source"'s turn and none of its place by a transform
// constraint, the mixes under the names of the version's format.
std::string Exported(const std::string& version, const std::string& mixes) {
    return R"({"skeleton": {"hash": "q4xVfBm6xQ8", "spine": ")" + version +
           R"(", "x": -10, "y": -10, "width": 20, "height": 40, "images": "./images/", "audio": ""},
  "bones": [{"name": "root"}, {"name": "follower", "parent": "root"},
            {"name": "source", "parent": "root", "x": 30, "rotation": 60}],
  "transform": [{"name": "copy", "bones": ["follower"], "target": "source", )" +
           mixes + "}]}";
}

constexpr char kMixes38[] = R"("rotateMix": 0.5, "translateMix": 0, "scaleMix": 0, "shearMix": 0)";
constexpr char kMixes4[] = R"("mixRotate": 0.5, "mixX": 0, "mixY": 0, "mixScaleX": 0, "mixShearY": 0)";

TEST(SkeletonVersion, TextsOfAnotherVersionAreRefusedNamingItAndThoseOf38StillLoad) {
    const struct {
        std::string text;
        const char* error;  // none: it loads
    } cases[] = {
        {Exported("3.8.99", kMixes38), nullptr},
        {Exported("3.8", kMixes38), nullptr},
        {Exported("4.1.17", kMixes4), "skeleton version \"4.1.17\" is not read (version 3.8 is)"},
        {Exported("4.0.64", kMixes4), "skeleton version \"4.0.64\" is not read (version 3.8 is)"},
        {Exported("4.2.22", kMixes4), "skeleton version \"4.2.22\" is not read (version 3.8 is)"},
        {Exported("3.7.94", kMixes38), "skeleton version \"3.7.94\" is not read (version 3.8 is)"},
        {Exported("3.80.1", kMixes38), "skeleton version \"3.80.1\" is not read (version 3.8 is)"},
        {R"({"skeleton": {"spine": 3.8}, "bones": [{"name": "root"}]})", "\"spine\" has the wrong type"},
        {R"({"skeleton": {"hash": "x"}, "bones": [{"name": "root"}]})", nullptr},  // no version: read as 3.8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Loaded l(c.text);
        if (c.error != nullptr) {
            EXPECT_EQ(l.data, nullptr);
            EXPECT_EQ(l.error, c.error);
            continue;
        }
        ASSERT_NE(l.data, nullptr) << l.error;
        if (l.data->transformConstraints.empty()) continue;
        const TransformConstraintData& copy = l.data->transformConstraints[0];
        EXPECT_FLOAT_EQ(copy.rotateMix, 0.5f);
        EXPECT_FLOAT_EQ(copy.translateMix, 0.0f);
    }
}

// A path attachment of the given vertex values (zeros) on the root's slot, repeated in as many slots.
std::string Paths(size_t values, int slots) {
    std::string zeros;
    zeros.reserve(values * 2);
    for (size_t i = 0; i < values; ++i) zeros += i > 0 ? ",0" : "0";
    std::string slotList, attachments;
    for (int i = 0; i < slots; ++i) {
        const std::string name = "s" + std::to_string(i), comma = i > 0 ? ", " : "";
        slotList += comma + R"({"name": ")" + name + R"(", "bone": "root"})";
        attachments += comma + "\"" + name + R"(": {"p": {"type": "path", "vertexCount": )" +
                       std::to_string(values / 2) + R"(, "vertices": [)" + zeros + "]}}";
    }
    return R"({"bones": [{"name": "root"}], "slots": [)" + slotList +
           R"(], "skins": [{"name": "default", "attachments": {)" + attachments + "}}]}";
}

TEST(SkeletonLimits, ArraysLargerThanAnySkeletonHoldsAreRefusedBeforeTheTextIsParsed) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        // A path of a million points, three vertices each: the error names the attachment and the bound.
        {Paths(6000000, 1), "too many vertices in \"p\": more than 65536 values"},
        // Forty paths of 10,833 points, each within an array's bound, 2.6 million values in all.
        {Paths(64998, 40), "too many values"},
        {std::string(70000, '['), "skeleton text: nesting too deep"},
    };
    for (const auto& c : cases) {
        Loaded l(c.text);
        EXPECT_EQ(l.data, nullptr);
        EXPECT_EQ(l.error, c.error);
    }
    // Strings may hold the brackets and commas that count: a path of 12 points named with them loads.
    Loaded named(R"({"bones": [{"name": "root"}], "slots": [{"name": "[,,\"", "bone": "root"}],
      "skins": [{"name": "default", "attachments": {"[,,\"": {"p": {"type": "path", "vertexCount": 6,
      "vertices": [0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1]}}}}]})");
    EXPECT_NE(named.data, nullptr) << named.error;
}

}  // namespace skeleton_json_test
