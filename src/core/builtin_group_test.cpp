/*
 * Pins the order and argument counts of two groups of built-ins by running their registrars again
 * and comparing what they append with lists written out here. Added does the measuring: it notes
 * the table's length, calls the registrar and reads the new entries back by position. The table is
 * shared and grows with each run, so positions count from the length before the call. The last
 * test looks entries up by name instead and compares their routines.
 */
#include "core/builtin_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "shell/builtins_registration.h"

namespace builtin_group_test {

// The name is a std::string so that the defaulted comparison looks at the text; two const char*
// members would compare addresses. The routine is not kept, since Added only checks that it is not
// null.
struct Registered {
    std::string name;
    int32_t argumentCount;
    bool operator==(const Registered&) const = default;
};

// Lets a failed comparison print entries readably, such as clamp/3 or choose/-1. It stands in the
// namespace of Registered because gtest finds it there by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Registered& r) { return out << r.name << "/" << r.argumentCount; }

// The entries a registrar adds, in table order.
template <typename Registrar>
std::vector<Registered> Added(Registrar registrar) {
    core_testing::EnsureRegistered();  // earlier entries of the same names stay the ones found by name
    // Taken after EnsureRegistered and before the registrar: entries added by the former must not
    // be counted as the registrar's own.
    const int32_t before = Function_Count();
    registrar();
    std::vector<Registered> added;
    // The ids from the old count up to the new one belong to the registrar. With 500 entries
    // before and 119 added, the loop reads 500 to 618.
    for (int32_t i = before; i < Function_Count(); ++i) {
        const char* name = nullptr;
        BuiltinRoutine routine = nullptr;
        int32_t argc = 0;
        EXPECT_TRUE(Function_Get(i, name, routine, argc));
        EXPECT_NE(routine, nullptr) << name;
        added.push_back({name, argc});
    }
    return added;
}

// The rows follow the five tables in the order Function_Math_Register adds them, so a new built-in
// goes in at its own table's place, and the total in the test changes with it. A count of -1 takes
// any number of arguments, as for max, while max3 takes exactly 3. Alternative spellings have rows
// of their own.
const std::vector<Registered> kMathGroup = {
    {"is_real", 1}, {"is_string", 1}, {"is_array", 1}, {"is_ptr", 1}, {"is_vec3", 1}, {"is_undefined", 1},
    {"is_int32", 1}, {"is_vec4", 1}, {"is_matrix", 1}, {"is_int64", 1}, {"is_bool", 1}, {"is_nan", 1},
    {"is_infinity", 1}, {"typeof", 1}, {"real", 1}, {"bool", 1}, {"int64", 1}, {"ptr", 1}, {"string", 1},
    {"array_length_1d", 1}, {"array_height_2d", 1}, {"array_length_2d", 2}, {"array_get", 2}, {"array_set", 3},
    {"array_set_pre", 3}, {"array_set_post", 3}, {"array_get_2D", 3}, {"array_set_2D", 4},
    {"array_set_2D_pre", 4}, {"array_set_2D_post", 4}, {"array_equals", 2}, {"array_create", -1},
    {"array_copy", 5}, {"abs", 1}, {"round", 1}, {"floor", 1}, {"ceil", 1}, {"frac", 1}, {"sign", 1},
    {"sqrt", 1}, {"sqr", 1}, {"exp", 1}, {"ln", 1}, {"log10", 1}, {"log2", 1}, {"logn", 2}, {"power", 2},
    {"degtorad", 1}, {"radtodeg", 1}, {"lerp", 3}, {"clamp", 3}, {"dot_product", 4}, {"dot_product_3d", 6},
    {"sin", 1}, {"cos", 1}, {"tan", 1}, {"arcsin", 1}, {"arccos", 1}, {"arctan", 1}, {"arctan2", 2},
    {"dsin", 1}, {"dcos", 1}, {"dtan", 1}, {"darcsin", 1}, {"darccos", 1}, {"darctan", 1}, {"darctan2", 2},
    {"max", -1}, {"min", -1}, {"max3", 3}, {"min3", 3}, {"mean", -1}, {"median", -1}, {"point_distance", 4},
    {"point_distance_3d", 6}, {"point_direction", 4}, {"lengthdir_x", 2}, {"lengthdir_y", 2},
    {"dot_product_normalised", 4}, {"dot_product_normalized", 4}, {"dot_product_3d_normalised", 6},
    {"dot_product_3d_normalized", 6}, {"angle_difference", 2}, {"math_get_epsilon", 0}, {"math_set_epsilon", 1},
    {"random", 1}, {"random_range", 2}, {"irandom", 1}, {"irandom_range", 2}, {"choose", -1},
    {"random_set_seed", 1}, {"random_get_seed", 0}, {"randomize", 0}, {"randomise", 0},
    {"random_use_old_version", 1}, {"chr", 1}, {"ansi_char", 1}, {"ord", 1}, {"string_format", 3},
    {"string_length", 1}, {"string_byte_length", 1}, {"string_pos", 2}, {"string_copy", 3},
    {"string_char_at", 2}, {"string_ord_at", 2}, {"string_byte_at", 2}, {"string_set_byte_at", 3},
    {"string_delete", 3}, {"string_insert", 3}, {"string_lower", 1}, {"string_upper", 1}, {"string_repeat", 2},
    {"string_letters", 1}, {"string_digits", 1}, {"string_lettersdigits", 1}, {"string_replace", 3},
    {"string_replace_all", 3}, {"string_count", 2}, {"string_hash_to_newline", 1},
};

// Kept apart from the external calls because these entries open the group whether or not those
// calls follow.
const std::vector<Registered> kEventBuiltins = {
    {"event_inherited", 0}, {"event_perform", 2}, {"event_user", 1}, {"event_perform_object", 3},
};

// external_call with number N takes N + 1 arguments, so external_call4 has 5. external_define with
// number N takes N + 3 up to external_define4, which has 7; from external_define5 on the count is
// 3.
const std::vector<Registered> kExternalCalls = {
    {"external_define", -1}, {"external_call", -1}, {"external_free", 1}, {"external_define0", 3},
    {"external_call0", 1}, {"external_define1", 4}, {"external_call1", 2}, {"external_define2", 5},
    {"external_call2", 3}, {"external_define3", 6}, {"external_call3", 4}, {"external_define4", 7},
    {"external_call4", 5}, {"external_define5", 3}, {"external_call5", 6}, {"external_define6", 3},
    {"external_call6", 7}, {"external_define7", 3}, {"external_call7", 8}, {"external_define8", 3},
    {"external_call8", 9},
};

// Expected in both forms of the group: after the external calls, or straight after the event
// built-ins when those are left out. Entries of several areas alternate here, so a table
// registered too early or too late shows up as a mismatch.
const std::vector<Registered> kMiscAfterExternalCalls = {
    {"window_handle", 0}, {"window_device", 0}, {"show_debug_message", 1}, {"show_debug_overlay", 1},
    {"debug_event", 1}, {"debug_get_callstack", 0}, {"set_program_priority", 1}, {"set_application_title", 1},
    {"alarm_set", 2},
    {"alarm_get", 1}, {"variable_global_exists", 1}, {"variable_global_get", 1}, {"variable_global_set", 2},
    {"variable_instance_exists", 2}, {"variable_instance_get", 2}, {"variable_instance_set", 3},
    {"variable_instance_get_names", 1}, {"variable_instance_names_count", 1},
    {"clipboard_has_text", 0}, {"clipboard_set_text", 1}, {"clipboard_get_text", 0}, {"date_current_datetime", 0}, {"date_current_date", 0}, {"date_current_time", 0},
    {"date_create_datetime", 6}, {"date_create_date", 3}, {"date_create_time", 3}, {"date_valid_datetime", 6},
    {"date_valid_date", 3}, {"date_valid_time", 3}, {"date_inc_year", 2}, {"date_inc_month", 2},
    {"date_inc_week", 2}, {"date_inc_day", 2}, {"date_inc_hour", 2}, {"date_inc_minute", 2},
    {"date_inc_second", 2}, {"date_get_year", 1}, {"date_get_month", 1}, {"date_get_week", 1},
    {"date_get_day", 1}, {"date_get_hour", 1}, {"date_get_minute", 1}, {"date_get_second", 1},
    {"date_get_weekday", 1}, {"date_get_day_of_year", 1}, {"date_get_hour_of_year", 1},
    {"date_get_minute_of_year", 1}, {"date_get_second_of_year", 1}, {"date_year_span", 2},
    {"date_month_span", 2}, {"date_week_span", 2}, {"date_day_span", 2}, {"date_hour_span", 2},
    {"date_minute_span", 2}, {"date_second_span", 2}, {"date_compare_datetime", 2}, {"date_compare_date", 2},
    {"date_compare_time", 2}, {"date_date_of", 1}, {"date_time_of", 1}, {"date_datetime_string", 1},
    {"date_date_string", 1}, {"date_time_string", 1}, {"date_days_in_month", 1}, {"date_days_in_year", 1},
    {"date_leap_year", 1}, {"date_is_today", 1}, {"date_set_timezone", 1}, {"date_get_timezone", 0},
    {"game_set_speed", 2}, {"game_get_speed", 2}, {"extension_get_string", 2},
};

TEST(BuiltinGroups, MathGroupOrderAndArgumentCounts) {
    const std::vector<Registered> added = Added(Function_Math_Register);
    // The size is compared by itself first, so that a missing or extra built-in shows as a plain
    // number beside the long printout of the lists.
    EXPECT_EQ(added.size(), 119u);
    EXPECT_EQ(added, kMathGroup);
}

// The registrar runs twice, and each run appends the whole group again. Added returns only the
// entries of its own run, so the second result does not contain the first.
TEST(BuiltinGroups, MiscGroupOrderAndArgumentCounts) {
    std::vector<Registered> expected = kEventBuiltins;
    expected.insert(expected.end(), kExternalCalls.begin(), kExternalCalls.end());
    expected.insert(expected.end(), kMiscAfterExternalCalls.begin(), kMiscAfterExternalCalls.end());
    // The lambda supplies the flag, because Added calls its registrar without arguments.
    EXPECT_EQ(Added([] { Function_Misc_Register(false); }), expected);
    // With the Steam services wanted the external calls are left out.
    expected = kEventBuiltins;
    expected.insert(expected.end(), kMiscAfterExternalCalls.begin(), kMiscAfterExternalCalls.end());
    EXPECT_EQ(Added([] { Function_Misc_Register(true); }), expected);
}

TEST(BuiltinGroups, BothSpellingsShareARoutine) {
    core_testing::EnsureRegistered();
    // Goes from name to id to routine. r starts null, so if two names were both missing and
    // Function_Get wrote nothing, the comparisons would still pass; the check on Function_Find is
    // what reports a missing name.
    const auto routine = [](const char* name) {
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, id)) << name;
        const char* found = nullptr;
        BuiltinRoutine r = nullptr;
        int32_t argc = 0;
        Function_Get(id, found, r, argc);
        return r;
    };
    EXPECT_EQ(routine("randomize"), routine("randomise"));
    EXPECT_EQ(routine("dot_product_normalised"), routine("dot_product_normalized"));
    // These two share a routine although their rows differ in argument count, -1 for max and 3 for
    // max3.
    EXPECT_EQ(routine("max"), routine("max3"));
}

}  // namespace builtin_group_test
