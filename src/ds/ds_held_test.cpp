// Structures ended by game code in the middle of a built-in that was given them: a built-in whose text argument is a
// struct with a toString that destroys the structure, and in a second run also makes another of the kind, which
// takes the freed handle. The built-in answers as for a missing structure and leaves the game's new one as made.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/shared_string.h"
#include "core/testing/to_string_struct.h"
#include "ds/testing/ds_calls.h"
#include "ds/testing/ds_fixture.h"
#include "files/testing/temp_sandbox.h"

namespace ds_held_test {

using ds_testing::Call;
using ds_testing::Number;
using ds_testing::Real;

// One kind of structure: how the game makes one, ends one, reads a text into one, writes one and fills one.
struct Kind {
    const char* what;
    const char* create;
    const char* destroy;
    const char* read;
    const char* write;
    const char* add;  // puts values into a structure (two for a list, a stack or a queue); none for a grid
    int existsKind;   // the kind number of ds_exists
    bool nested;      // the structure given is a list that a map owns: the game destroys the map
};

const Kind kKinds[] = {
    {"list", "ds_list_create", "ds_list_destroy", "ds_list_read", "ds_list_write", "ds_list_add", 2, false},
    {"nested list", "ds_list_create", "ds_list_destroy", "ds_list_read", "ds_list_write", "ds_list_add", 2, true},
    {"map", "ds_map_create", "ds_map_destroy", "ds_map_read", "ds_map_write", "ds_map_add", 1, false},
    {"stack", "ds_stack_create", "ds_stack_destroy", "ds_stack_read", "ds_stack_write", "ds_stack_push", 3, false},
    {"queue", "ds_queue_create", "ds_queue_destroy", "ds_queue_read", "ds_queue_write", "ds_queue_enqueue", 4,
     false},
    {"priority queue", "ds_priority_create", "ds_priority_destroy", "ds_priority_read", "ds_priority_write",
     "ds_priority_add", 6, false},
    {"grid", "ds_grid_create", "ds_grid_destroy", "ds_grid_read", "ds_grid_write", nullptr, 5, false},
};

bool IsGrid(const Kind& kind) { return std::string(kind.create) == "ds_grid_create"; }

// A structure of the kind, filled with the game's values (a grid 3 x 3).
int Make(const Kind& kind) {
    if (IsGrid(kind)) return Number(Call(kind.create, {3, 3}));
    const int made = Number(Call(kind.create));
    Call(kind.add, {made, "game", "game"});
    return made;
}

// What the struct's toString does, the first time it runs: ends the structure the call was given (or the map that
// owns it), with g_makeNew makes the game's own; or with g_grow adds a key to the map given.
const Kind* g_kind = nullptr;
bool g_makeNew = false;
bool g_grow = false;
int g_given = -1;
int g_owner = -1;
int g_made = -1;
std::string g_madeText;  // the game's structure as it made it

void EndAndMake() {
    if (g_grow) {
        Call("ds_map_add", {g_given, "added", 3});
    } else if (g_kind->nested) {
        Call("ds_map_destroy", {g_owner});
    } else {
        Call(g_kind->destroy, {g_given});
    }
    if (g_makeNew) {
        g_made = Make(*g_kind);
        g_madeText = ds_testing::Text(Call(g_kind->write, {g_made}));
    }
}

// A struct whose text is the one given and whose toString ends and makes as above.
core_testing::ToStringStruct TextStruct(std::string text) {
    using core_testing::ToStringStruct;
    return ToStringStruct(std::move(text), EndAndMake, ToStringStruct::Runs::FirstReadingOnly);
}

class EndedInTheCall : public ds_testing::DataStructureTest {
protected:
    // Makes the structure the call is given, owned by a map for a nested kind.
    void Give(const Kind& kind, bool makeNew) {
        g_kind = &kind;
        g_makeNew = makeNew;
        g_grow = false;
        g_made = -1;
        g_given = IsGrid(kind) ? Number(Call(kind.create, {2, 2})) : Number(Call(kind.create));
        if (kind.nested) {
            g_owner = Number(Call("ds_map_create"));
            Call("ds_map_add_list", {g_owner, "list", g_given});
        }
        ds_testing::TakeLastReport();
    }

    // The structure given is gone; the game's new one, made under its handle, is exactly as made.
    void ExpectGoneAndTheNewOneAsMade(const Kind& kind) {
        if (!g_makeNew) {
            EXPECT_EQ(Real(Call("ds_exists", {g_given, kind.existsKind})), 0.0);
            return;
        }
        EXPECT_EQ(g_made, g_given);
        ASSERT_EQ(Real(Call("ds_exists", {g_made, kind.existsKind})), 1.0);
        EXPECT_EQ(ds_testing::Text(Call(kind.write, {g_made})), g_madeText);
    }
};

TEST_F(EndedInTheCall, AReadWhoseTextEndsTheStructureAnswersMissingAndLeavesTheGamesNewOneAsMade) {
    for (const Kind& kind : kKinds) {
        for (const bool makeNew : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (makeNew ? ", a new one made" : ", destroyed only"));
            DataStructures_FreeAll();
            // The text read: a structure holding one value (a 1 x 1 grid).
            const int source = IsGrid(kind) ? Number(Call(kind.create, {1, 1})) : Number(Call(kind.create));
            if (kind.add != nullptr) Call(kind.add, {source, 7, 7});
            const auto text = TextStruct(ds_testing::Text(Call(kind.write, {source})));
            Call(kind.destroy, {source});

            Give(kind, makeNew);
            Call(kind.read, {g_given, text.value});
            EXPECT_TRUE(ds_testing::ReportedMissing());
            ExpectGoneAndTheNewOneAsMade(kind);
        }
    }
}

TEST_F(EndedInTheCall, ASecureSaveWhoseNameEndsTheMapSavesAMissingOne) {
    const TempSandbox sandbox;
    const Kind& map = kKinds[2];
    for (const bool makeNew : {false, true}) {
        SCOPED_TRACE(makeNew ? "a new one made" : "destroyed only");
        DataStructures_FreeAll();
        Give(map, makeNew);
        Call("ds_map_add", {g_given, "given", 1});
        const auto name = TextStruct("held.dat");
        EXPECT_EQ(Real(Call("ds_map_secure_save", {g_given, name.value})), 0.0);
        ExpectGoneAndTheNewOneAsMade(map);
        // Neither the map given, which went, nor the game's new one under its handle.
        const int loaded = Number(Call("ds_map_secure_load", {"held.dat"}));
        ASSERT_GE(loaded, 0);
        EXPECT_EQ(Real(Call("ds_map_size", {loaded})), 0.0);
    }
}

// The data-structure writers walk a structure without running game code: a struct value in it is written as a value
// of no text form, its toString never run.
TEST_F(EndedInTheCall, TheWritersOfAStructureRunNoToStringOfItsValues) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        DataStructures_FreeAll();
        Give(kind, true);
        const auto value = TextStruct("");
        if (IsGrid(kind)) {
            Call("ds_grid_set", {g_given, 1, 1, value.value});
        } else {
            Call(kind.add, {g_given, value.value, value.value});
        }
        ds_testing::Text(Call(kind.write, {g_given}));
        EXPECT_EQ(value.Readings(), 0);
    }
}

// The secure save writes a map's keys as text: a key's toString that ends the map being walked, or adds to it, leaves
// the saved map as the walk began or as it became, with every key it had.
TEST_F(EndedInTheCall, ASecureSaveWhoseKeyEndsOrGrowsTheMapItWalksSavesTheMapAsItBecame) {
    const TempSandbox sandbox;
    const Kind& map = kKinds[2];
    const struct {
        const char* what;
        bool makeNew;
        bool grow;
    } cases[] = {{"destroyed", false, false}, {"destroyed, a new one made", true, false}, {"grown", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataStructures_FreeAll();
        Give(map, c.makeNew);
        g_grow = c.grow;
        Call("ds_map_add", {g_given, "given", 1});
        const auto key = TextStruct("key");
        Call("ds_map_add", {g_given, key.value, 2});
        Call("ds_map_secure_save", {g_given, "walked.dat"});
        EXPECT_GT(key.Readings(), 0);
        if (!c.grow) ExpectGoneAndTheNewOneAsMade(map);
        const int loaded = Number(Call("ds_map_secure_load", {"walked.dat"}));
        ASSERT_GE(loaded, 0);
        // A map that went is saved as the missing one it became: empty.
        EXPECT_EQ(Real(Call("ds_map_size", {loaded})), c.grow ? 3.0 : 0.0);
        if (!c.grow) continue;
        EXPECT_EQ(Real(Call("ds_map_find_value", {loaded, "given"})), 1.0);
        EXPECT_EQ(Real(Call("ds_map_find_value", {loaded, "key"})), 2.0);
        EXPECT_EQ(Real(Call("ds_map_find_value", {loaded, "added"})), 3.0);
    }
}

}  // namespace ds_held_test
