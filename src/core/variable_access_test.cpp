/*
 * Drives variable access by id through a small live world: built-in variables, member slots,
 * targets that name several instances, globals and their save form, the scope chain and the
 * working folder. One fixture rebuilds the built-in table, the name tables and the global object
 * before its tests, so ids are predictable and globals begin unset; the other links three scope
 * objects through their runtime words. Many tests write through one function and then look at the
 * slot directly, so a matching mistake in read and write cannot hide. Much of the state is
 * process-wide, so each fixture must clear or restore what it changed.
 */
#include "core/variable_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/builtin_function.h"
#include "core/builtin_variables.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/script_ref.h"
#include "core/shared_string.h"
#include "core/testing/instance_world.h"
#include "core/testing/memory_ibuffer.h"
#include "core/testing/raised_errors.h"
#include "core/value_array.h"
#include "core/value_binary.h"
#include "core/variable_names.h"

namespace variable_access_test {

// Stands for the whole variable instead of one cell of an array.
constexpr int32_t kNone = ARRAY_INDEX_NONE;

bool GetX(CInstance* self, int32_t, TaggedValue* out) {
    Value_InitReal(out, self->x);
    return true;
}

// x is a float, so the real is narrowed here; the tests use small whole numbers, which survive
// that exactly.
bool SetX(CInstance* self, int32_t, const TaggedValue* value) {
    self->x = static_cast<float>(Value_GetReal(value));
    return true;
}

// Never touches its instance argument, which lets it answer for the global object as well.
bool GetFps(CInstance*, int32_t, TaggedValue* out) {
    Value_InitReal(out, 60.0);
    return true;
}

TaggedValue Real(double x) {
    TaggedValue v;
    Value_InitReal(&v, x);
    return v;
}

// A world with a global object, and two built-in variables at the end of the table: an instance variable
// "test_x" (read and write self's x) and a read-only global "test_fps".
class VariableAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuiltinVariables_Init();
        // The count before an add is the id the new entry gets, so it has to be taken first.
        xId = BuiltinVariable_Count();
        BuiltinVariable_Add("test_x", GetX, SetX);
        // Puts the boundary between the two groups right after test_x. If xId were 150, test_x
        // would stay on the instance side and test_fps, added next as 151, would be the first
        // global one.
        BuiltinVariable_FirstGlobalId = xId + 1;
        fpsId = BuiltinVariable_Count();
        BuiltinVariable_Add("test_fps", GetFps, nullptr);
        savedGlobalCount = Variable_GlobalCount;
        // Three globals means ids 100000 to 100002; this is also the count a save records and
        // checks on loading.
        Variable_GlobalCount = 3;
        Variable_ResetTables(3, 4);
        // With false as the last argument the object keeps its members in a map, so a slot that
        // was never set has no member at all.
        GlobalObject = ZARaziduRira_Alloc(4, VALUE_UNSET, false);
    }
    void TearDown() override {
        ZARaziduRira_Release(GlobalObject, false);
        GlobalObject = nullptr;
        Variable_GlobalCount = savedGlobalCount;
        // Rebuilding the table drops the two test entries, whose getters and setters would
        // otherwise stay reachable by id.
        BuiltinVariables_Init();
        // A failed cell read leaves this set, so it is cleared before another test can see it.
        ArrayIndexError = {};
    }

    // Reads member slot of the variable id into a fresh value and answers it as a real (NaN when not a real).
    double Read(ZARaziduRira* object, int32_t id) {
        TaggedValue out;
        Value_InitUnset(&out);
        const bool ok = Variable_GetValue(object, id, kNone, &out);
        // Undefined, strings and objects give NaN too, so NaN alone does not tell a failed read
        // from a value of another kind. As NaN equals nothing, an unexpected result fails every
        // EXPECT_EQ on a number.
        const double x = ok && out.kind == VALUE_REAL ? out.real : std::nan("");
        Value_Release(&out);
        return x;
    }

    InstanceWorld world;
    int32_t xId = 0;
    int32_t fpsId = 0;
    int32_t savedGlobalCount = 0;
};

TEST_F(VariableAccessTest, BuiltinVariablesGoThroughTheTable) {
    CInstance* i = world.Create(world.AddObject(), 0.0f, 5.0f);
    EXPECT_EQ(Read(i, xId), 5.0);
    TaggedValue nine = Real(9.0);
    EXPECT_TRUE(Variable_SetValue(i, xId, kNone, &nine));
    EXPECT_EQ(i->x, 9.0f);
    EXPECT_EQ(Read(i, fpsId), 60.0);
    EXPECT_FALSE(Variable_SetValue(i, fpsId, kNone, &nine));  // read-only: silently refused
    // The count is the first id past the table: still in the built-in range, but with no entry
    // behind it, so both the write and the read below are refused.
    EXPECT_FALSE(Variable_SetValue(i, BuiltinVariable_Count(), kNone, &nine));
    TaggedValue out;
    Value_InitUnset(&out);
    EXPECT_FALSE(Variable_GetValue(i, BuiltinVariable_Count(), kNone, &out));
}

TEST_F(VariableAccessTest, InstanceBuiltinsOnTheGlobalObjectReadUndefinedAndIgnoreWrites) {
    TaggedValue out;
    // Starts as a real so that undefined can only come from the read. Reading an instance variable
    // here succeeds, while writing it answers false.
    Value_InitReal(&out, 1.0);
    EXPECT_TRUE(Variable_GetValue(GlobalObject, xId, kNone, &out));
    EXPECT_EQ(out.kind, VALUE_UNDEFINED);
    TaggedValue nine = Real(9.0);
    EXPECT_FALSE(Variable_SetValue(GlobalObject, xId, kNone, &nine));
    EXPECT_EQ(Read(GlobalObject, fpsId), 60.0);  // the global group still answers
}

TEST_F(VariableAccessTest, MemberSlotsAndArrayCells) {
    CInstance* i = world.Create(world.AddObject());
    EXPECT_TRUE(std::isnan(Read(i, 100001)));  // never set: no member
    TaggedValue two = Real(2.0);
    EXPECT_TRUE(Variable_SetValue(i, 100001, kNone, &two));
    EXPECT_EQ(Read(i, 100001), 2.0);
    // 50000 lies between the two ranges: too high for a built-in variable and below 100000, where
    // slots begin.
    EXPECT_TRUE(std::isnan(Read(i, 50000)));  // neither a built-in nor a slot

    EXPECT_TRUE(Variable_SetValue(i, 100002, 3, &two));  // cell [0][3]
    TaggedValue out;
    Value_InitUnset(&out);
    EXPECT_TRUE(Variable_GetValue(i, 100002, 3, &out));
    EXPECT_EQ(out.real, 2.0);
    // Cleared first, so the flag checked below can only come from the read of cell 10, past the
    // four cells (0 to 3) that the write created.
    ArrayIndexError = {};
    EXPECT_FALSE(Variable_GetValue(i, 100002, 10, &out));
    EXPECT_TRUE(ArrayIndexError.failed);

    ZARaziduRira* noSlots = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
    // The write answers true although there is nowhere to store the value; only the read that
    // follows shows it was dropped.
    EXPECT_TRUE(Variable_SetValue(noSlots, 100001, kNone, &two));
    EXPECT_TRUE(std::isnan(Read(noSlots, 100001)));
    ZARaziduRira_Release(noSlots, false);
}

TEST_F(VariableAccessTest, SetTargetValueRaisesWhenTheTargetNamesNoInstance) {
    RaisedErrors errors;
    const int32_t empty = world.AddObject();
    TaggedValue one = Real(1.0);
    struct Case {
        int32_t target;
        std::string message;  // empty: no error
    };
    // Only targets from 0 to 99999 add a name to the message, "<undefined>" when no object has
    // that index. For -1 and -5 the write fails without an error, as callers are expected to have
    // resolved such targets.
    const Case cases[] = {
        {empty, "Unable to find any instance for object index '" + std::to_string(empty) + "' name '__newobject" +
                    std::to_string(empty) + "'"},
        {4321, "Unable to find any instance for object index '4321' name '<undefined>'"},
        {-3, "Unable to find any instance for object index '-3'"},
        {100077, "Unable to find any instance for object index '100077'"},
        {-1, ""},
        {-5, ""},
    };
    for (const Case& c : cases) {
        // The last error text survives from the case before, so silence can only be proved by an
        // unchanged count.
        const size_t before = errors.All().size();
        EXPECT_FALSE(Variable_SetTargetValue(c.target, 100001, kNone, &one)) << c.target;
        if (c.message.empty()) {
            EXPECT_EQ(errors.All().size(), before) << c.target;
        } else {
            EXPECT_EQ(errors.Last(), c.message) << c.target;
        }
    }
}

TEST_F(VariableAccessTest, TargetsReachTheRightInstances) {
    const int32_t parent = world.AddObject();
    const int32_t child = world.AddObject(parent);
    const int32_t other = world.AddObject();
    CInstance* p = world.Create(parent);
    CInstance* c = world.Create(child);
    CInstance* sleeping = world.Create(child);
    sleeping->flags |= INSTANCE_DEACTIVATED;
    CInstance* marked = world.Create(parent);
    marked->flags |= INSTANCE_MARKED;
    CInstance* changed = world.Create(other);  // became a child this step: still in its old object's lists
    changed->objectIndex = child;
    changed->object = Object_Find(child);
    // Entering it in the change list is what lets a search by its new object, or that object's
    // ancestors, find it while it is still filed under the old one.
    PendingInstanceList_Add(&Instance_ObjectChangeList, changed);

    TaggedValue seven = Real(7.0);
    ASSERT_TRUE(Variable_SetTargetValue(parent, 100001, kNone, &seven));
    // The three are reached in different ways: p directly, c as an instance of a descendant, and
    // changed through the pending list, because its new object descends from parent.
    for (CInstance* i : {p, c, changed}) EXPECT_EQ(Read(i, 100001), 7.0) << i->id;
    for (CInstance* i : {sleeping, marked}) EXPECT_TRUE(std::isnan(Read(i, 100001))) << i->id;

    // By id: deactivated is reached, marked is not.
    TaggedValue eight = Real(8.0);
    EXPECT_TRUE(Variable_SetTargetValue(sleeping->id, 100001, kNone, &eight));
    EXPECT_EQ(Read(sleeping, 100001), 8.0);
    TaggedValue out;
    Value_InitUnset(&out);
    EXPECT_TRUE(Variable_GetTargetValue(sleeping->id, 100001, kNone, &out));
    // This failed read sets Variable_NoInstance; the successful one after it must clear the flag
    // again.
    EXPECT_FALSE(Variable_GetTargetValue(marked->id, 100001, kNone, &out));
    EXPECT_TRUE(Variable_NoInstance);

    // -3 reads the first active instance of the room.
    Value_InitUnset(&out);
    EXPECT_TRUE(Variable_GetTargetValue(-3, 100001, kNone, &out));
    // 7 rules out the deactivated instance, which holds 8, and the marked one, which holds
    // nothing.
    EXPECT_EQ(out.real, 7.0);
    EXPECT_FALSE(Variable_NoInstance);

    // The instance forms, too, take a pending instance through its new object's ancestors.
    TaggedValue nine = Real(9.0);
    // The instance forms take the bare slot, so 2 here is the variable that has id 100002
    // elsewhere.
    EXPECT_TRUE(Variable_SetInstanceValue(other, 2, kNone, &nine));
    EXPECT_EQ(ZARaziduRira_FindMember(changed, 2)->real, 9.0) << "still filed under its old object";
    EXPECT_EQ(ZARaziduRira_FindMember(c, 2), nullptr);
    TaggedValue ten = Real(10.0);
    EXPECT_TRUE(Variable_SetInstanceValue(parent, 2, kNone, &ten));
    EXPECT_EQ(ZARaziduRira_FindMember(changed, 2)->real, 10.0);
    EXPECT_EQ(ZARaziduRira_FindMember(c, 2)->real, 10.0);
    Value_InitUnset(&out);
    EXPECT_TRUE(Variable_GetInstanceValue(c->id, 2, kNone, &out));
    EXPECT_EQ(out.real, 10.0);
    EXPECT_FALSE(Variable_GetInstanceValue(-1, 2, kNone, &out));
    // Variable_SetTargetValue would raise an error for an absent instance id; this form reports
    // success instead.
    EXPECT_TRUE(Variable_SetInstanceValue(123456, 2, kNone, &nine));  // missing: nothing, true
}

TEST_F(VariableAccessTest, TargetErrorTexts) {
    RaisedErrors errors;
    const int32_t object = world.AddObject();
    CInstance* i = world.Create(object);
    TaggedValue row = Real(1.0);
    Variable_SetValue(i, 100002, 3, &row);  // one row of four cells

    TaggedValue out;
    Value_InitUnset(&out);
    Variable_TargetError(i->id, 100002, 10, &out);
    // [0,10] is the row and column asked for, and [1,4] the number of rows and the length of the
    // row. After the dash come the target, the variable and, in brackets, its id with the index.
    EXPECT_EQ(errors.Last(), "Variable Index [0,10] out of range [1,4] - " + std::to_string(i->id) +
                                 ".100002(100002,10)");

    Value_InitUnset(&out);
    // The target works out to -4, which names nothing. Reading raises an error with a name in it
    // even here, whereas a write to -1 or -5 stays silent.
    Variable_TargetError(-3 - 1, 100002, kNone, &out);
    EXPECT_EQ(errors.Last(), "Unable to find any instance for object index '-4' name '<undefined>'");

    Value_InitUnset(&out);
    Variable_TargetError(i->id, 100003, kNone, &out);  // the instance exists, the variable does not
    EXPECT_EQ(errors.Last(), "Variable Get " + std::to_string(i->id) + " (100003, " + std::to_string(kNone) + ")");

    const size_t before = errors.All().size();
    Value_InitUnset(&out);
    Variable_TargetError(i->id, 100002, 3, &out);
    EXPECT_EQ(errors.All().size(), before);
    EXPECT_EQ(out.real, 1.0);
}

TEST_F(VariableAccessTest, ObjectNameOfATarget) {
    // Has to come before the first instance is created, since -3 fails only while the room has no
    // active instance.
    EXPECT_STREQ(Object_NameOf(-3), "<unknown_object>");
    EXPECT_TRUE(Variable_NoInstance);
    const int32_t object = world.AddObject();
    const std::string name = "__newobject" + std::to_string(object);
    CInstance* live = world.Create(object);
    CInstance* marked = world.Create(world.AddObject());
    marked->flags |= INSTANCE_MARKED;
    struct Case {
        int32_t target;
        std::string name;
    };
    const Case cases[] = {
        {object, name},      {4321, "<undefined>"},           {live->id, name},
        {-3, name},          {marked->id, "<unknown_object>"}, {123456, "<unknown_object>"},
        {-1, "<unknown_object>"}, {-5, "<unknown_object>"},
    };
    // The expected name is a std::string, so the texts are compared and not the pointers.
    for (const Case& c : cases) EXPECT_EQ(Object_NameOf(c.target), c.name) << c.target;
}

TEST_F(VariableAccessTest, GlobalsKeepAttributesAndFallBackToBuiltinFunctions) {
    TaggedValue five = Real(5.0);
    Variable_GlobalSet(100000, kNone, &five);
    const TaggedValue* slot = ZARaziduRira_FindMember(GlobalObject, 0);
    EXPECT_EQ(slot->flags, 7u);
    // Changes the attributes behind the setter's back. The next write has to replace the value and
    // leave the 1 alone, where a new slot would get 7.
    ZARaziduRira_GetOrAddMember(GlobalObject, 0)->flags = 1;
    Variable_GlobalSet(100000, kNone, &five);
    EXPECT_EQ(slot->flags, 1u);
    TaggedValue out;
    Value_InitUnset(&out);
    EXPECT_TRUE(Variable_GlobalGet(100000, kNone, &out));
    EXPECT_EQ(out.real, 5.0);

    // Static, so the lambda below can set it without a capture.
    static bool called = false;
    Function_Add("test_global_builtin", [](TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { called = true; },
                 0);
    // Names the globals 100001 and 100002, both still unset; only the first shares its name with a
    // function.
    Variable_IdLookup("test_global_builtin", kVariableHintGlobal, 1);
    Variable_IdLookup("test_plain_global", kVariableHintGlobal, 2);
    Value_InitUnset(&out);
    EXPECT_TRUE(Variable_GlobalGet(100001, kNone, &out));
    ASSERT_EQ(out.kind, VALUE_OBJECT);
    ASSERT_EQ(out.obj->objectKind, OBJECT_KIND_FUNCTION);
    TaggedValue result;
    // Calling the routine proves that the method value wraps the function just added, not merely
    // some function.
    static_cast<CScriptRef*>(out.obj)->nativeRoutine(result, nullptr, nullptr, 0, nullptr);
    EXPECT_TRUE(called);
    // The read left out holding the method object, so it is let go here.
    ZARaziduRira_Release(out.obj, false);

    Value_InitUnset(&out);
    EXPECT_TRUE(Variable_GlobalGet(100002, kNone, &out));
    EXPECT_EQ(out.kind, VALUE_UNSET);
}

TEST_F(VariableAccessTest, GlobalsSaveRoundTrips) {
    VariableFlags_Init();
    TaggedValue v = Real(3.0);
    Variable_GlobalSet(100000, kNone, &v);
    Value_MakeString(&v, "saved");
    Variable_GlobalSet(100002, kNone, &v);
    Value_Release(&v);
    MemoryIBuffer save;
    Variable_GlobalsSerialise(&save);

    // Overwrites both saved globals, so the old values can only return from the record.
    v = Real(-1.0);
    Variable_GlobalSet(100000, kNone, &v);
    Variable_GlobalSet(100002, kNone, &v);
    save.Rewind();
    ASSERT_TRUE(Variable_GlobalsDeserialise(&save));
    EXPECT_EQ(ZARaziduRira_FindMember(GlobalObject, 0)->real, 3.0);
    EXPECT_EQ(ZARaziduRira_FindMember(GlobalObject, 1)->kind, VALUE_UNSET);
    EXPECT_STREQ(Value_GetStringText(ZARaziduRira_FindMember(GlobalObject, 2)), "saved");
    EXPECT_EQ(VariableFlags_Get(100000), 0);
    EXPECT_EQ(VariableFlags_Get(99999), 0);
    // Nothing left over means the reader consumed exactly what the writer produced.
    EXPECT_EQ(save.BytesLeft(), 0);

    // Flags come back as truth values: three unset globals, then four flags.
    MemoryIBuffer custom;
    TaggedValue x = Real(3.0);
    // Builds a record by hand: the global count, one value for each global, the flag count, then
    // each flag as a 32-bit integer.
    custom.Write(eBuffer_S32, &x);
    TaggedValue unset;
    Value_InitUnset(&unset);
    for (int k = 0; k < 3; ++k) Value_Serialise(&unset, &custom);
    x = Real(4.0);
    custom.Write(eBuffer_S32, &x);
    for (double n : {0.0, 2.0, 0.0, -1.0}) {
        x = Real(n);
        custom.Write(eBuffer_S32, &x);
    }
    ASSERT_TRUE(Variable_GlobalsDeserialise(&custom));
    EXPECT_EQ(VariableFlags_Get(100000), 0);
    EXPECT_EQ(VariableFlags_Get(100001), 1);
    // This flag was written as -1 and comes back 0: negative numbers count as false, though 2
    // became 1.
    EXPECT_EQ(VariableFlags_Get(100003), 0);
    EXPECT_EQ(VariableFlags_Get(100004), 0);  // beyond the restored table
    VariableFlags_Free();
}

TEST_F(VariableAccessTest, AnotherGlobalCountOrADamagedSaveLeavesTheGameUntouched) {
    RaisedErrors errors;
    TaggedValue v = Real(3.0);
    Variable_GlobalSet(100000, kNone, &v);
    MemoryIBuffer save;
    Variable_GlobalsSerialise(&save);
    const size_t whole = save.Size();

    v = Real(4.0);
    Variable_GlobalSet(100000, kNone, &v);
    Variable_GlobalCount = 5;
    save.Rewind();
    EXPECT_FALSE(Variable_GlobalsDeserialise(&save));
    EXPECT_EQ(errors.Last(), "Save game format has changed");
    EXPECT_EQ(ZARaziduRira_FindMember(GlobalObject, 0)->real, 4.0);
    // Matches the saves again, so the failures below come from the damage and not from the count.
    Variable_GlobalCount = 3;

    // 2 bytes end inside the 4-byte global count, and 8 end inside the first global's value. The
    // last length loses just the final byte, when the globals could already be read, so nothing
    // may be applied before the whole record has been checked.
    for (size_t length : {size_t{2}, size_t{8}, whole - 1}) {
        MemoryIBuffer cut;
        v = Real(3.0);
        Variable_GlobalSet(100000, kNone, &v);
        Variable_GlobalsSerialise(&cut);
        cut.Truncate(length);
        // The save holds 3 and the running game 4, so a partly applied record would show up as 3.
        v = Real(4.0);
        Variable_GlobalSet(100000, kNone, &v);
        EXPECT_FALSE(Variable_GlobalsDeserialise(&cut)) << length;
        EXPECT_EQ(ZARaziduRira_FindMember(GlobalObject, 0)->real, 4.0) << length;
    }
}

// Three scopes, innermost first: a member-map object, an object without slots (passed over), and an object with
// direct slots.
class ScopeChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The links run from the innermost scope outward; outer's runtime word stays as allocated
        // and ends the chain.
        inner->runtimeWord = empty;
        empty->runtimeWord = outer;
        ScopeChain_Head = inner;
    }
    void TearDown() override {
        // The head is cleared before the objects go, so it never points at a released scope.
        ScopeChain_Head = nullptr;
        for (ZARaziduRira* o : {inner, empty, outer}) ZARaziduRira_Release(o, false);
    }

    // The variable as a real from ScopeChain_Get; NaN when nothing is found.
    double Get(int32_t id) {
        TaggedValue out;
        Value_InitUnset(&out);
        const bool found = ScopeChain_Get(id, kNone, &out);
        const double x = found && out.kind == VALUE_REAL ? out.real : std::nan("");
        Value_Release(&out);
        return x;
    }

    ZARaziduRira* inner = ZARaziduRira_Alloc(4, VALUE_UNSET, false);
    ZARaziduRira* empty = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
    // The last argument true gives direct slots, which the tests index by id minus 100000.
    ZARaziduRira* outer = ZARaziduRira_Alloc(4, VALUE_UNSET, true);
};

TEST_F(ScopeChainTest, ReadsFindTheInnermostSetSlot) {
    outer->slots[1] = Real(10.0);
    EXPECT_EQ(Get(100001), 10.0);
    EXPECT_NE(MemberMap_Find(inner, 1), nullptr);  // the visit gave the inner scope the member, unset
    *ZARaziduRira_GetSlot(inner, 1) = Real(20.0);
    EXPECT_EQ(Get(100001), 20.0);
    EXPECT_TRUE(std::isnan(Get(100002)));
    ScopeChain_Head = nullptr;
    TaggedValue out;
    EXPECT_FALSE(ScopeChain_Get(100001, kNone, &out));
    EXPECT_EQ(out.kind, VALUE_UNSET);
}

TEST_F(ScopeChainTest, AssignmentsGoWhereTheVariableIsSetElseToTheInnermostScope) {
    outer->slots[1] = Real(10.0);
    outer->slots[1].flags = 2;
    const TaggedValue five = Real(5.0);
    ScopeChain_Slot(100001, kNone, &five);
    EXPECT_EQ(outer->slots[1].real, 5.0);
    EXPECT_EQ(outer->slots[1].flags, 2u);  // kept
    // The visit may add the member to the inner scope, but an unset slot does not count as having
    // the variable, so the value goes to outer.
    EXPECT_EQ(ZARaziduRira_GetSlot(inner, 1)->kind, VALUE_UNSET);

    ScopeChain_Slot(100003, kNone, &five);
    EXPECT_EQ(ZARaziduRira_GetSlot(inner, 3)->real, 5.0);
    EXPECT_EQ(ZARaziduRira_GetSlot(inner, 3)->flags, 7u);  // a new slot
    EXPECT_EQ(outer->slots[3].kind, VALUE_UNSET);
}

TEST_F(ScopeChainTest, OnlyDeletableSlotsAreDeleted) {
    outer->slots[1] = Real(10.0);
    // Deletion depends on the bit of value 2. Here it is set; the 5 given to the next slot is 4 +
    // 1 and lacks it, so that slot keeps its value.
    outer->slots[1].flags = 2;
    outer->slots[2] = Real(11.0);
    outer->slots[2].flags = 5;
    EXPECT_TRUE(ScopeChain_Delete(100001, kNone));
    EXPECT_EQ(outer->slots[1].kind, VALUE_UNSET);
    EXPECT_FALSE(ScopeChain_Delete(100002, kNone));
    EXPECT_EQ(outer->slots[2].real, 11.0);
    EXPECT_TRUE(ScopeChain_Delete(100003, kNone));  // no scope has it
}

TEST(WorkingFolderTest, IsTheGameFilePathUpToItsLastSeparator) {
    const std::string saved = runner::WorkingDirectory;
    struct Case {
        const char* path;
        const char* folder;
    };
    // In "games/pond/data.win" the last separator is at position 10, so the first 11 characters
    // are kept. In "/data.win" it is at position 0, which counts as no folder.
    const Case cases[] = {
        {"/home/player/game/data.win", "/home/player/game/"},
        {"games/pond/data.win", "games/pond/"},
        {"C:\\games\\data.win", "C:\\games\\"},
        {"mixed\\dir/data.win", "mixed\\dir/"},
        {"data.win", ""},
        {"/data.win", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // A leftover value makes the empty results meaningful: the call must actually clear the
        // text, not just leave it alone.
        runner::WorkingDirectory = "stale/";
        Variable_SetWorkingFolder(c.path);
        EXPECT_EQ(runner::WorkingDirectory, c.folder) << c.path;
    }
    runner::WorkingDirectory = saved;
}

}  // namespace variable_access_test
