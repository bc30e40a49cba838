/*
 * Checks the built-in physics variables by finding their rows by name and calling the getter or
 * setter directly on an instance. Row does the lookup, and Read, Real and Write wrap it for the
 * tests. A PhysicsRoom supplies the objects, instances and world, and the tests link the events
 * before they create an instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/testing/raised_errors.h"
#include "physics/physics_builtins.h"
#include "physics/testing/physics_room.h"
#include "world/object.h"

namespace physics_variables_test {

constexpr CompiledFunction kNoFunctions[] = {{"kzl_none", nullptr, nullptr}};

// Searches the table in order and compares names by text. An unknown name records a test failure
// and then answers the first row, so the returned reference stays valid and the test can run on.
const BuiltinVariableSpec& Row(const char* name) {
    for (const BuiltinVariableSpec& row : PhysicsInstanceVariables()) {
        if (std::strcmp(row.name, name) == 0) return row;
    }
    ADD_FAILURE() << name;
    return PhysicsInstanceVariables().front();
}

// The result starts as unset, so a caller sees VALUE_UNSET when the getter stores nothing, which
// differs from a stored undefined.
TaggedValue Read(CInstance* self, const char* name, int32_t index = kNoArrayIndex) {
    TaggedValue out;
    Value_InitUnset(&out);
    Row(name).getter(self, index, &out);
    return out;
}

// Answers NaN for a value that is not real. NaN equals nothing, so a comparison with an expected
// number fails instead of passing by chance.
double Real(CInstance* self, const char* name) {
    const TaggedValue v = Read(self, name);
    return v.kind == VALUE_REAL ? v.real : std::nan("");
}

bool Write(CInstance* self, const char* name, double x) {
    TaggedValue v;
    Value_InitReal(&v, x);
    return Row(name).setter(self, kNoArrayIndex, &v);
}

TEST(PhysicsVariables, TheRowsComeInTheirOrder) {
    const auto rows = PhysicsInstanceVariables();
    ASSERT_EQ(rows.size(), 28u);
    EXPECT_STREQ(rows.front().name, "phy_rotation");
    EXPECT_STREQ(rows[13].name, "phy_mass");
    EXPECT_EQ(rows[13].setter, nullptr);
    EXPECT_STREQ(rows.back().name, "phy_col_normal_y");
}

TEST(PhysicsVariables, ABodyReadsAndWritesInPixelsAndDegrees) {
    PhysicsRoom room(kNoFunctions);
    const int32_t object = room.AddObject();
    room.Events().Link();
    CInstance* box = room.Create(object, 100, 50);
    room.BindBox(box, 8, 8, 1.0f);
    EXPECT_FLOAT_EQ(Real(box, "phy_position_x"), 100.0f);
    EXPECT_EQ(Real(box, "phy_dynamic"), 1.0);
    EXPECT_EQ(Real(box, "phy_kinematic"), 0.0);
    EXPECT_TRUE(Write(box, "phy_position_y", 80));
    // The scale here is 0.1 metres per pixel: 80 pixels become 8 metres, and 30 pixels a second
    // below become 3 metres a second.
    EXPECT_FLOAT_EQ(box->physicsBody->body->GetPosition().y, 8.0f);
    EXPECT_TRUE(Write(box, "phy_rotation", 90));
    EXPECT_NEAR(Real(box, "phy_rotation"), 90.0, 1e-4);
    EXPECT_TRUE(Write(box, "phy_linear_velocity_x", 30));
    EXPECT_FLOAT_EQ(box->physicsBody->body->GetLinearVelocity().x, 3.0f);
    EXPECT_NEAR(Real(box, "phy_speed_x"), 0.5, 1e-6) << "30 pixels a second at 60 steps a second";
    EXPECT_TRUE(Write(box, "phy_fixed_rotation", 1));
    EXPECT_TRUE(box->physicsBody->body->IsFixedRotation());
    EXPECT_EQ(Read(box, "phy_collision_x", 0).kind, VALUE_UNSET) << "no contact is being reported";
    EXPECT_EQ(Real(box, "phy_collision_points"), 0.0);
}

TEST(PhysicsVariables, WithoutABodyReadsAreUndefinedAndWritesRaise) {
    RaisedErrors errors;
    PhysicsRoom room(kNoFunctions);
    const int32_t object = room.AddObject();
    Object_Find(object)->SetName("obj_plain");
    room.Events().Link();
    CInstance* plain = room.Create(object, 100, 50);
    EXPECT_EQ(Read(plain, "phy_speed_x").kind, VALUE_UNDEFINED);
    EXPECT_FALSE(Write(plain, "phy_speed_x", 1));
    EXPECT_NE(errors.Last().find("Can not set the physics property for object \"obj_plain\", as physics have not "
                                 "been enabled for this object."),
              std::string::npos);
    // The instance outlives the world here, which selects the other error text: the one above is
    // for a world in which this object has no body.
    Room_DestroyPhysicsWorld(&room.Room());
    EXPECT_FALSE(Write(plain, "phy_speed_x", 1));
    EXPECT_NE(errors.Last().find("Can not set any physics properties as physics has not been in this room."),
              std::string::npos);
    EXPECT_EQ(Read(plain, "phy_collision_points").kind, VALUE_UNDEFINED);
}

}  // namespace physics_variables_test
