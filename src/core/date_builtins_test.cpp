/*
 * Checks the date built-ins by calling them by their script names and comparing the answers with
 * fixed tables and hand-worked values. The zone and locale are pinned while the program's static
 * data is initialised, and the fixture puts the time-zone setting to UTC before each test and back
 * to local after it. A test may therefore switch the setting without affecting the next one.
 * Expected dates include the half second that creation adds, which is why midnight ends in
 * .000005787.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/timing.h"

namespace date_builtins_test {

using namespace core_testing;

// Dates follow the time zone and the locale: pinned here as on the test machines.
const bool kZonePinned = [] {
    const bool set = setenv("TZ", "UTC", 1) == 0 && setenv("LC_ALL", "C.UTF-8", 1) == 0;
    // The C library reads TZ here; without this call a zone it had already loaded could stay in
    // force.
    tzset();
    // The outcome is kept so that SetUp can fail each test clearly instead of letting wrong-zone
    // results confuse the reader.
    return set;
}();

// The expected values come from an independent calendar (Python's datetime and calendar modules).
struct CalendarCase {
    // The arguments of date_create_datetime, and also the answers expected when value is taken
    // apart.
    int year, month, day, hour, minute, second;
    double value;
    // Weekday counts from Sunday as 0, and week is dayOfYear / 7. Minutes of the year and days in
    // the year have no column, as they follow from secondOfYear and leap.
    int weekday, dayOfYear, week, hourOfYear, secondOfYear, daysInMonth, leap;
};
// The rows sit on the edges of the rules: 29 February 2000 exists through the 400 rule, while 1
// March 2100 is day 60 because that year has no leap day. 6 and 7 January 2024 lie on either side
// of the first week change, and 31 December 2004 is day 366.
constexpr CalendarCase kCalendar[] = {
    {1970, 1, 1, 0, 0, 0, 25569.000005787038, 4, 1, 0, 0, 0, 31, 0},
    {2001, 1, 1, 0, 0, 0, 36892.000005787035, 1, 1, 0, 0, 0, 31, 0},
    {2000, 2, 29, 23, 59, 59, 36585.999994212965, 2, 60, 8, 1439, 5183999, 29, 1},
    {2004, 12, 31, 12, 30, 15, 38352.521012731479, 5, 366, 52, 8772, 31581015, 31, 1},
    {2021, 7, 4, 5, 30, 0, 44381.229172453706, 0, 185, 26, 4421, 15917400, 31, 0},
    {2100, 3, 1, 0, 0, 1, 73110.000017361104, 1, 60, 8, 1416, 5097601, 31, 0},
    {1999, 12, 31, 23, 59, 59, 36525.999994212965, 5, 365, 52, 8759, 31535999, 31, 0},
    {2024, 1, 7, 0, 0, 0, 45298.000005787035, 0, 7, 1, 144, 518400, 31, 1},
    {2024, 1, 6, 23, 0, 0, 45297.958339120371, 6, 6, 0, 143, 514800, 31, 1},
    {2999, 12, 31, 23, 59, 59, 401768.99999421294, 2, 365, 52, 8759, 31535999, 31, 0},
};

class DateBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kZonePinned);
        // The setting is global state, so each test starts from UTC whatever ran before it.
        Date_SetUseLocalTime(false);
    }
    void TearDown() override { Date_SetUseLocalTime(true); }
};

TEST_F(DateBuiltins, CreateAndTakeApartAgainstTheCalendar) {
    for (const CalendarCase& c : kCalendar) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                        << c.minute << ":" << c.second);
        const double date = Real("date_create_datetime", {c.year, c.month, c.day, c.hour, c.minute, c.second});
        EXPECT_DOUBLE_EQ(date, c.value);
        // The getters start from the table's value, not from the date just created, so a fault in
        // creation does not spread into these checks.
        EXPECT_EQ(Real("date_get_year", {c.value}), c.year);
        EXPECT_EQ(Real("date_get_month", {c.value}), c.month);
        EXPECT_EQ(Real("date_get_day", {c.value}), c.day);
        EXPECT_EQ(Real("date_get_hour", {c.value}), c.hour);
        EXPECT_EQ(Real("date_get_minute", {c.value}), c.minute);
        EXPECT_EQ(Real("date_get_second", {c.value}), c.second);
        EXPECT_EQ(Real("date_get_weekday", {c.value}), c.weekday);
        EXPECT_EQ(Real("date_get_day_of_year", {c.value}), c.dayOfYear);
        EXPECT_EQ(Real("date_get_week", {c.value}), c.week);
        EXPECT_EQ(Real("date_get_hour_of_year", {c.value}), c.hourOfYear);
        // Whole minutes, by integer division: 5183999 seconds give 86399.
        EXPECT_EQ(Real("date_get_minute_of_year", {c.value}), c.secondOfYear / 60);
        EXPECT_EQ(Real("date_get_second_of_year", {c.value}), c.secondOfYear);
        EXPECT_EQ(Real("date_days_in_month", {c.value}), c.daysInMonth);
        EXPECT_EQ(Real("date_days_in_year", {c.value}), c.leap ? 366 : 365);
        EXPECT_EQ(Real("date_leap_year", {c.value}), c.leap);
        // date_create_date always builds midnight, so only the midnight rows have a value it can
        // match.
        if (c.hour == 0 && c.minute == 0 && c.second == 0) {
            EXPECT_DOUBLE_EQ(Real("date_create_date", {c.year, c.month, c.day}), c.value);
        }
    }
}

TEST_F(DateBuiltins, ShiftingNormalisesOverflow) {
    // Each row moves one field across a boundary. 31 March less a month asks for 31 February 2001,
    // which normalises to 3 March; one minute before 1 January 2001 falls in the previous year;
    // 86400 seconds make exactly one day.
    const struct {
        const char* name;
        double date;
        int n;
        double expected;
    } cases[] = {
        {"date_inc_month", 36922.416672453706, 1, 36953.416672453706},   // 2001-01-31 10:00 -> 2001-03-03
        {"date_inc_month", 36556.000005787035, 1, 36587.000005787035},   // 2000-01-31 -> 2000-03-02
        {"date_inc_month", 36981.000005787035, -1, 36953.000005787035},  // 2001-03-31 -> 2001-03-03
        {"date_inc_year", 36585.000005787035, 1, 36951.000005787035},    // 2000-02-29 -> 2001-03-01
        {"date_inc_week", 36892.000005787035, 2, 36906.000005787035},
        {"date_inc_day", 37256.250005787035, 1, 37257.250005787035},
        {"date_inc_hour", 36892.958339120371, 2, 36893.041672453706},
        {"date_inc_minute", 36892.000005787035, -1, 36891.999311342595},
        {"date_inc_second", 36892.000005787035, 86400, 36893.000005787035},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Real(c.name, {c.date, c.n}), c.expected) << c.name << " " << c.date;
    }
    // Shifting works in UTC whatever the setting; a date outside the calendar answers -1.
    Date_SetUseLocalTime(true);
    EXPECT_DOUBLE_EQ(Real("date_inc_hour", {36892.958339120371, 2}), 36893.041672453706);
    // Day 20000 lies before 25569, the first day of the calendar, so nothing is shifted.
    EXPECT_EQ(Real("date_inc_day", {20000.0, 1}), -1.0);
}

TEST_F(DateBuiltins, Validity) {
    const struct {
        int year, month, day;
        double valid;
    } dates[] = {
        {2000, 2, 29, 1}, {1900, 2, 29, 0}, {2001, 2, 29, 0}, {2004, 2, 29, 1}, {1969, 12, 31, 0},
        {1970, 1, 1, 1},  {2001, 4, 31, 0}, {2001, 13, 1, 0}, {2001, 0, 1, 0},  {2001, 1, 0, 0},
        {-4, 1, 1, 0},
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day);
        EXPECT_EQ(Real("date_valid_date", {d.year, d.month, d.day}), d.valid);
        // Noon is a valid time, so the date part alone decides and both built-ins must agree.
        EXPECT_EQ(Real("date_valid_datetime", {d.year, d.month, d.day, 12, 0, 0}), d.valid);
    }
    // Midnight is hour 0; hour 24 is refused even though the date is valid.
    EXPECT_EQ(Real("date_valid_datetime", {2000, 1, 1, 24, 0, 0}), 0.0);
    EXPECT_EQ(Real("date_valid_time", {-1, 0, 0}), 0.0);
    EXPECT_EQ(Real("date_valid_time", {23, 59, 59}), 1.0);
    EXPECT_EQ(Real("date_valid_time", {0, 60, 0}), 0.0);
    EXPECT_EQ(Real("date_valid_time", {0, 0, 60}), 0.0);
}

TEST_F(DateBuiltins, OutsideTheCalendar) {
    // Collects the errors raised from here on. The counts checked below are running totals, so a
    // call added between them changes the later ones.
    RaisedErrors errors;
    // Second -1 plus the usual half second, about 25568.999994.
    const double beforeEpoch = (-1 + 0.5) / 86400 + 25569;
    EXPECT_DOUBLE_EQ(Real("date_create_date", {1969, 12, 31}), beforeEpoch);
    EXPECT_EQ(errors.Last(), "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    // The first second past the upper limit, which raises the same message as a date before 1970.
    EXPECT_DOUBLE_EQ(Real("date_create_datetime", {3001, 1, 1, 0, 0, 0}), beforeEpoch);
    EXPECT_EQ(errors.All().size(), 2u);
    // Years below 1900 count as 1900 in the full form, which is still before 1970.
    Real("date_create_datetime", {1800, 1, 1, 0, 0, 0});
    EXPECT_EQ(errors.All().size(), 3u);

    // Taking apart a date before 1970 answers each built-in's failure result.
    const double old = 20000;  // 1954
    for (const char* name : {"date_get_year", "date_get_month", "date_get_week", "date_get_day", "date_get_hour",
                             "date_get_minute", "date_get_second", "date_get_weekday"}) {
        EXPECT_EQ(Real(name, {old}), -1.0) << name;
    }
    for (const char* name : {"date_get_day_of_year", "date_get_hour_of_year", "date_get_minute_of_year",
                             "date_get_second_of_year", "date_days_in_month", "date_leap_year", "date_is_today"}) {
        EXPECT_EQ(Real(name, {old}), 0.0) << name;
    }
    EXPECT_EQ(Real("date_days_in_year", {old}), 365.0);
    for (const char* name : {"date_datetime_string", "date_date_string", "date_time_string"}) {
        EXPECT_EQ(Text(name, {old}), "invalid time") << name;
        // A real far too large for any calendar date must end in the same text.
        EXPECT_EQ(Text(name, {1e300}), "invalid time") << name;
    }
    EXPECT_EQ(errors.All().size(), 3u);  // taking apart raises nothing
}

TEST_F(DateBuiltins, DatesJustAfterTheEpochKeepTheirYear) {
    // Second 0 as creation would build it; it has to read back as second 0 of 1970 and not slip
    // into 1969.
    const double firstSecond = (0 + 0.5) / 86400 + 25569;
    EXPECT_EQ(Real("date_get_year", {firstSecond}), 1970);
    EXPECT_EQ(Real("date_get_second", {firstSecond}), 0);
    EXPECT_EQ(Real("date_get_year", {25569.00009}), 1970);
    // 0.00009 of a day is 7.776 seconds, and the fraction is cut off, not rounded.
    EXPECT_EQ(Real("date_get_second", {25569.00009}), 7);
}

TEST_F(DateBuiltins, TimeOfDayValues) {
    // 12:30 is 45000 of the day's 86400 seconds.
    EXPECT_DOUBLE_EQ(Real("date_create_time", {12, 30, 0}), 0.52083333333333337);
    EXPECT_EQ(Real("date_create_time", {0, 0, 0}), 0.0);
    // Both values fall on day 45000, so the dates are equal while the times, 0.9 and 0.1, are not.
    EXPECT_EQ(Real("date_compare_date", {45000.9, 45000.1}), 0.0);
    EXPECT_EQ(Real("date_compare_time", {45000.9, 45000.1}), 1.0);
    EXPECT_EQ(Real("date_compare_datetime", {45000.9, 45000.1}), 1.0);
    EXPECT_EQ(Real("date_compare_datetime", {45000.1, 45000.9}), -1.0);
    EXPECT_EQ(Real("date_compare_datetime", {45000.1, 45000.1}), 0.0);
    EXPECT_EQ(Real("date_date_of", {45000.75}), 45000.0);
    EXPECT_DOUBLE_EQ(Real("date_time_of", {45000.75}), 0.75);
}

TEST_F(DateBuiltins, Spans) {
    const struct {
        const char* name;
        double expected;
    } spans[] = {
        {"date_year_span", 730.5 * 0.0027378507871321013}, {"date_month_span", 730.5 * 0.03285420944558522},
        {"date_week_span", 730.5 * 0.14285714285714285},   {"date_day_span", 730.5},
        {"date_hour_span", 730.5 * 24},                    {"date_minute_span", 730.5 * 1440},
        {"date_second_span", 730.5 * 86400},
    };
    for (const auto& s : spans) {
        EXPECT_EQ(Real(s.name, {40000.0, 39269.5}), s.expected) << s.name;
        // Swapped arguments give the same positive span.
        EXPECT_EQ(Real(s.name, {39269.5, 40000.0}), s.expected) << s.name;
    }
}

TEST_F(DateBuiltins, TextsNowAndTheZoneSetting) {
    const double date = 36892.000005787035;  // 2001-01-01 00:00:00
    // These texts hold for the C locale pinned above; another locale would word and order them
    // differently.
    EXPECT_EQ(Text("date_datetime_string", {date}), "Mon Jan  1 00:00:00 2001");
    EXPECT_EQ(Text("date_date_string", {date}), "01/01/01");
    EXPECT_EQ(Text("date_time_string", {date}), "00:00:00");

    // Now, read between two readings of the system's clock, lies within the seconds they frame.
    const auto day = [](time_t seconds) { return static_cast<double>(seconds) / 86400 + 25569; };
    const time_t before = time(nullptr);
    const double now = Real("date_current_datetime");
    const double today = Real("date_current_date");
    const double clock = Real("date_current_time");
    // One second is added because a reading carries half a second beyond its whole second and
    // could otherwise exceed a clock read within that same second.
    const time_t after = time(nullptr) + 1;
    for (const double reading : {now, today, clock}) {
        EXPECT_GE(reading, day(before));
        EXPECT_LE(reading, day(after));
    }
    EXPECT_EQ(Real("date_is_today", {now}), 1.0);
    // Exactly one day earlier is yesterday, whatever the time of day.
    EXPECT_EQ(Real("date_is_today", {now - 1}), 0.0);

    EXPECT_EQ(Real("date_get_timezone"), 1.0);
    EXPECT_EQ(Real("date_set_timezone", {0}), 0.0);
    EXPECT_EQ(Real("date_get_timezone"), 0.0);
    // Reads the setting directly, to show that the built-in changed the shared state and not just
    // its own answer.
    EXPECT_TRUE(Date_GetUseLocalTime());
    // Any non-zero number selects UTC, and it reads back as 1, not as 7.
    Call("date_set_timezone", {7});
    EXPECT_EQ(Real("date_get_timezone"), 1.0);
}

}  // namespace date_builtins_test
