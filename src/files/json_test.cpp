#include "files/json.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object_base.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "core/testing/wait_until.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "ds/testing/ds_fixture.h"
#include "files/testing/file_calls.h"
#include "core/testing/to_string_struct.h"

using file_testing::FileCall;
using file_testing::Number;
using file_testing::Text;

namespace json_test {

TaggedValue Marked(int handle, uint32_t mark) {
    TaggedValue v = test_values::Real(handle);
    v.kind |= mark;
    return v;
}

class JsonTest : public ds_testing::DataStructureTest {
protected:
    static int NewMap() { return static_cast<int>(DsMap_CreateC()); }
    static void Put(int map, const char* key, const TaggedValue& value) {
        TaggedValue k = test_values::String(key);
        dsMaps.Find(map)->Add(&k, &value);
        Value_Release(&k);
    }
    // The value stored under a text key, marks included; null when absent.
    static const TaggedValue* Get(int map, const char* key) {
        TaggedValue k = test_values::String(key);
        const DsMapEntry* entry = dsMaps.Find(map)->Find(&k);
        Value_Release(&k);
        return entry != nullptr ? &entry->value : nullptr;
    }
    static std::string TextOf(const TaggedValue* v) {
        const char* text = v != nullptr ? Value_GetStringText(v) : nullptr;
        return text != nullptr ? text : "<not text>";
    }
};

TEST_F(JsonTest, EncodingPrintsTheRunnersOwnForm) {
    const int map = NewMap();
    Put(map, "a", test_values::Real(1));
    EXPECT_EQ(Text(FileCall("json_encode", {map})), "{ \"a\": 1.000000 }");
    EXPECT_EQ(Text(FileCall("json_encode", {map + 1})), "");
    EXPECT_EQ(Text(FileCall("json_encode", {NewMap()})), "{ }");
}

TEST_F(JsonTest, EncodingCoversEveryKindAndNesting) {
    struct Case {
        const char* name;
        TaggedValue value;
        const char* json;
    };
    const int nested = NewMap();
    Put(nested, "k", test_values::Bool(true));
    const int list = DsList_CreateC();
    const TaggedValue two = test_values::Real(2);
    dsLists.Find(list)->Add(&two);
    const TaggedValue undefined = test_values::Undefined();
    dsLists.Find(list)->Add(&undefined);
    const int emptyList = DsList_CreateC();
    const Case cases[] = {
        {"escaped text", test_values::String("a/b\"\\\n\t\x01\xC3\xA9"), "\"a\\/b\\\"\\\\\\n\\t\\u0001\xC3\xA9\""},
        {"int32", test_values::Int32(-7), "-7"},
        {"int64 low bits", test_values::Int64(0x100000005LL), "5"},
        {"bool", test_values::Bool(false), "false"},
        {"undefined", test_values::Undefined(), "null"},
        {"nested map", Marked(nested, DS_MARK_MAP), "{ \"k\": true }"},
        {"nested list", Marked(list, DS_MARK_LIST), "[ 2.000000, null ]"},
        {"empty list", Marked(emptyList, DS_MARK_LIST), "[ ]"},
        {"missing list", Marked(99, DS_MARK_LIST), "null"},
        {"unmarked handle", test_values::Real(3), "3.000000"},
        {"array", test_values::Row({1, 2}), "[ 1.000000, 2.000000 ]"},
    };
    for (const Case& c : cases) {
        const int map = NewMap();
        Put(map, "v", c.value);
        EXPECT_EQ(Text(FileCall("json_encode", {map})), std::string("{ \"v\": ") + c.json + " }") << c.name;
        dsMaps.Find(map)->Clear();  // the nested structures are shared by the cases, not owned
        TaggedValue copy = c.value;
        copy.kind &= VALUE_KIND_MASK;
        Value_Release(&copy);
    }
}

// The text of DiamondChain(depth): the array below written out at both its cells.
std::string DiamondChainJson(int depth) {
    if (depth == 0) return "[ 7.000000 ]";
    const std::string below = DiamondChainJson(depth - 1);
    return "[ " + below + ", " + below + " ]";
}

// JSON has no references, so an array held by two cells is printed at both, and a chain of arrays each holding the
// next one twice grows twofold a level: printed whole at depth 12, and decoded back to the same text; refused at once
// at depth 30, with an error and the empty text, where its 19 GB of text once ran out of memory (the library's tree
// of it took 85 times that).
TEST_F(JsonTest, AChainOfArraysHoldingTheNextTwiceIsPrintedWholeOrRefusedAtOnce) {
    core_testing::RunUnderHangGuard("encoding chains of diamonds", [&] {
        const int fits = NewMap();
        test_values::Held twelve(test_values::DiamondChain(12));
        Put(fits, "v", twelve.v);
        const std::string text = Text(FileCall("json_encode", {fits}));
        EXPECT_EQ(text, "{ \"v\": " + DiamondChainJson(12) + " }");
        const int back = Number(FileCall("json_decode", {text.c_str()}));
        EXPECT_EQ(Text(FileCall("json_encode", {back})), text);
        dsMaps.Find(fits)->Clear();

        const int refused = NewMap();
        test_values::Held thirty(test_values::DiamondChain(30));
        Put(refused, "v", thirty.v);
        EXPECT_EQ(Text(FileCall("json_encode", {refused})), "");
        EXPECT_NE(errors.LastReport().find("json_encode: the JSON text would pass"), std::string::npos);
        dsMaps.Find(refused)->Clear();
    });
}

TEST_F(JsonTest, AMapThatHoldsItselfPrintsNullWhereItRecurs) {
    const int map = NewMap();
    Put(map, "self", Marked(map, DS_MARK_MAP));
    EXPECT_EQ(Text(FileCall("json_encode", {map})), "{ \"self\": null }");
    dsMaps.Find(map)->Clear();
}

// A key's text is its struct's toString: game code run by json_encode that changes the map, destroys a list in it,
// or destroys the map. The text is of the map as that code left it (as a second encoding prints it), and nothing
// for a map that went.
TEST_F(JsonTest, AKeysToStringMayChangeOrDestroyTheMapBeingEncoded) {
    enum Change { kEntries, kNestedList, kMap };
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"an entry added and one deleted", kEntries},
        {"a nested list destroyed", kNestedList},
        {"the map destroyed", kMap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int map = NewMap();
        const int list = ds_testing::Number(ds_testing::Call("ds_list_create"));
        ds_testing::Call("ds_list_add", {list, 1, 2});
        Put(map, "list", Marked(list, DS_MARK_LIST));
        Put(map, "gone", test_values::Real(3));
        bool changed = false;
        const core_testing::ToStringStruct key("key", [&] {
            if (changed) return;
            changed = true;
            switch (c.change) {
                case kEntries:
                    Put(map, "added", test_values::Real(4));
                    ds_testing::Call("ds_map_delete", {map, "gone"});
                    break;
                case kNestedList: ds_testing::Call("ds_list_destroy", {list}); break;
                case kMap: ds_testing::Call("ds_map_destroy", {map}); break;
            }
        });
        const TaggedValue one = test_values::Real(1);
        dsMaps.Find(map)->Add(&key.value, &one);
        const std::string text = Text(FileCall("json_encode", {map}));
        if (c.change == kMap) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_EQ(text, Text(FileCall("json_encode", {map})));
        EXPECT_NE(text.find("\"key\": 1.0"), std::string::npos) << text;
        if (c.change == kEntries) {
            EXPECT_NE(text.find("\"added\""), std::string::npos) << text;
            EXPECT_EQ(text.find("\"gone\""), std::string::npos) << text;
        }
        ds_testing::Call("ds_map_destroy", {map});
    }
}

// Script objects: parsed from JSON text into objects with a member per name, printed back in the runner's form
// inside a map (in the order their names were first met) and compactly by the runtime's stringify.
TEST_F(JsonTest, ScriptObjectsParseEncodeAndStringify) {
    TaggedValue fox;
    ASSERT_TRUE(ScriptObject_JsonParse(
        "{\"jt_name\": \"fox\", \"jt_legs\": 4, \"jt_tags\": [\"red\", 1], \"jt_den\": {\"jt_depth\": 2}, "
        "\"jt_none\": null}",
        &fox));
    ASSERT_EQ(fox.kind, VALUE_OBJECT);
    const int map = NewMap();
    Put(map, "fox", fox);
    EXPECT_EQ(Text(FileCall("json_encode", {map})),
              "{ \"fox\": { \"jt_name\": \"fox\", \"jt_legs\": 4.000000, \"jt_tags\": [ \"red\", 1.000000 ], "
              "\"jt_den\": { \"jt_depth\": 2.000000 }, \"jt_none\": null } }");
    EXPECT_EQ(ScriptObject_JsonStringify(&fox),
              "{\"jt_name\":\"fox\",\"jt_legs\":4.0,\"jt_tags\":[\"red\",1.0],\"jt_den\":{\"jt_depth\":2.0},"
              "\"jt_none\":null}");

    // An object that holds itself is null where it recurs; a function object has no JSON form.
    TaggedValue* self = ZARaziduRira_MemberByName(fox.obj, "jt_den");
    MemberValue_Release(self);
    *self = fox;
    TaggedValue method;
    Value_MakeMethod(&method);
    EXPECT_EQ(ScriptObject_JsonStringify(&method), "null");
    EXPECT_EQ(ScriptObject_JsonStringify(&fox),
              "{\"jt_name\":\"fox\",\"jt_legs\":4.0,\"jt_tags\":[\"red\",1.0],\"jt_den\":null,\"jt_none\":null}");

    TaggedValue scalar;
    ASSERT_TRUE(ScriptObject_JsonParse(" 2.5 ", &scalar));
    EXPECT_EQ(scalar.real, 2.5);
    TaggedValue broken;
    EXPECT_FALSE(ScriptObject_JsonParse("{\"jt_name\": ", &broken));
    EXPECT_EQ(broken.kind, VALUE_UNDEFINED);
    dsMaps.Find(map)->Clear();
}

TEST_F(JsonTest, DecodingBuildsMarkedMapsAndLists) {
    const char* text = "\xEF\xBB\xBF { \"a\": {\"b\": [1, null, \"x\"]}, \"n\": null, \"t\": true } ";
    const int map = Number(FileCall("json_decode", {text}));
    ASSERT_GE(map, 0);
    EXPECT_EQ(Get(map, "n"), nullptr);
    EXPECT_EQ(Get(map, "t")->real, 1.0);
    const TaggedValue* a = Get(map, "a");
    ASSERT_EQ(a->kind, VALUE_REAL | DS_MARK_MAP);
    const TaggedValue* b = Get(static_cast<int>(a->real), "b");
    ASSERT_EQ(b->kind, VALUE_REAL | DS_MARK_LIST);
    const CDS_List* list = dsLists.Find(static_cast<int>(b->real));
    ASSERT_EQ(list->Size(), 3);
    EXPECT_EQ(list->GetItem(0)->real, 1.0);
    EXPECT_EQ(list->GetItem(1)->kind, VALUE_UNDEFINED);
    EXPECT_EQ(TextOf(list->GetItem(2)), "x");

    const int wrapped = Number(FileCall("json_decode", {"[1,2]"}));
    const TaggedValue* d = Get(wrapped, "default");
    ASSERT_EQ(d->kind, VALUE_REAL | DS_MARK_LIST);
    const CDS_List* pair = dsLists.Find(static_cast<int>(d->real));
    ASSERT_EQ(pair->Size(), 2);
    EXPECT_EQ(pair->GetItem(1)->real, 2.0);
}

TEST_F(JsonTest, TextThatIsNotOneObjectBecomesTheTextOfDefault) {
    struct Case {
        ds_testing::Arg input;
        const char* text;
    };
    const Case cases[] = {
        {"hello", "hello"},
        {5, "5.00"},
        // Quotation marks in plain text stay text: they cannot add members of their own.
        {"x\", \"evil\": \"y", "x\", \"evil\": \"y"},
        {"back\\slash", "back\\slash"},
        {"[1,", "[1,"},
        // Braces around no JSON at all: the second try takes the text between quotation marks.
        {" {1, 2} ", " {1, 2} "},
    };
    for (const Case& c : cases) {
        const int map = Number(FileCall("json_decode", {c.input}));
        ASSERT_GE(map, 0) << c.text;
        EXPECT_EQ(dsMaps.Find(map)->Size(), 1) << c.text;
        EXPECT_EQ(TextOf(Get(map, "default")), c.text);
    }
}

// Broken JSON is not taken as data, nor is empty text (or text whose first byte is zero): each answers -1, makes no
// map and raises no error.
TEST_F(JsonTest, BrokenJsonAndEmptyTextAnswerMinusOne) {
    RaisedErrors raised;
    for (const char* text : {"{\"a\":\"b}", "{\"a\": }", "[1, \"x]", "{\"a\": [1, 2}", "", "\0{\"a\": 1}"}) {
        const int32_t mapsBefore = dsMaps.CountLive();
        EXPECT_EQ(Number(FileCall("json_decode", {text})), -1) << text;
        EXPECT_EQ(dsMaps.CountLive(), mapsBefore) << text;
    }
    EXPECT_TRUE(raised.All().empty()) << raised.Last();
}

TEST_F(JsonTest, MapsConvertToAndFromJsonText) {
    const int map = DsMap_FromJsonText("{ \"a\": \"b\" }", -1);
    ASSERT_GE(map, 0);
    EXPECT_EQ(DsMap_ToJsonText(map), "{ \"a\": \"b\" }");
    EXPECT_EQ(DsMap_FromJsonText("{ \"a\": \"kept\", \"c\": 1 }", map), -1);
    EXPECT_EQ(TextOf(Get(map, "a")), "b");
    EXPECT_EQ(Get(map, "c")->real, 1.0);
    EXPECT_EQ(DsMap_FromJsonText("not json", -1), -1);
    EXPECT_EQ(DsMap_ToJsonText(map + 5), "");
}

}  // namespace json_test
