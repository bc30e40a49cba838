// The date built-ins. A date is a real counting days since 30 December 1899 (25569 is 1 January 1970), the
// fraction being the time of day. Dates are taken apart in local time or UTC by the time-zone setting; the
// shifting built-ins always work in UTC.
//
// The calendar covers 1 January 1970 00:00:00 to 31 December 3000 23:59:59 UTC. The C library would take the
// times outside that span, but the runner's dates have always refused them (creation raises its error, taking
// apart answers the failure results), so the span is checked here.
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/builtin_group.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/timing.h"
#include "core/user_locale.h"
#include "core/value_conversion.h"

namespace {

// Implements the script-callable date functions as thin handlers over two conversions:
// SecondsFromFields turns calendar fields into whole seconds, and BreakDown turns a date back into
// a tm. A handler reads its arguments, works on seconds, fields or the plain real, and writes its
// answer into result. Templates carry the part that differs between sibling built-ins, such as the
// field to shift, the value to extract or the unit factor, and the table at the end instantiates
// them. The time-zone setting outlives a call: date_set_timezone changes what later creation,
// taking apart and texts answer for the same arguments.
constexpr double kUnixEpochDay = 25569.0;
// The last second accepted in both directions; BreakDown and SecondsFromFields must test the same
// limit, or a date could be created that cannot be taken apart again.
constexpr int64_t kLatestSecond = 32535215999;  // 3000-12-31 23:59:59 UTC

// Seconds to a date value; the half second makes the way back land on the same whole second.
double DateFromSeconds(int64_t t) { return (static_cast<double>(t) + 0.5) / 86400.0 + kUnixEpochDay; }

// Whole seconds since 1970, truncated toward zero.
int64_t SecondsFromDate(double date) { return Real_TruncateInt64((date - kUnixEpochDay) * 86400.0); }

// Calendar fields of a date in UTC or local time; false outside the calendar.
bool BreakDown(double date, bool utc, tm* fields) {
    // The fraction of a second is dropped here: 25569.00009 is 7.776 seconds after the epoch and
    // reads as second 7.
    const int64_t t = SecondsFromDate(date);
    // The range is tested before the C library sees the value, so fields stays untouched on this
    // path and callers must not read it after a false.
    if (t < 0 || t > kLatestSecond) return false;
    const auto seconds = static_cast<time_t>(t);
    // The _r forms fill the caller's tm instead of a buffer shared by the whole process.
    return (utc ? gmtime_r(&seconds, fields) : localtime_r(&seconds, fields)) != nullptr;
}

// The setting says "use local time" while BreakDown asks "is it UTC", hence the negation.
bool BreakDownBySetting(double date, tm* fields) { return BreakDown(date, !Date_GetUseLocalTime(), fields); }

// Guards the narrowing to the int members of tm. Callers compute in 64 bits, so a sum beyond 32
// bits arrives here intact and is refused instead of wrapping into a plausible date.
bool FitsInt(int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }

// Calendar fields (year counted from 1900, month from 0; overflowing fields are normalised) to seconds since
// 1970; -1 outside the calendar.
int64_t SecondsFromFields(int64_t year1900, int64_t month0, int64_t day, int64_t hour, int64_t minute,
                          int64_t second, bool utc) {
    // One oversized field refuses the whole date, even if another field would have brought the
    // total back into the calendar.
    for (int64_t field : {year1900, month0, day, hour, minute, second}) {
        if (!FitsInt(field)) return -1;
    }
    tm fields{};
    fields.tm_year = static_cast<int>(year1900);
    fields.tm_mon = static_cast<int>(month0);
    fields.tm_mday = static_cast<int>(day);
    fields.tm_hour = static_cast<int>(hour);
    fields.tm_min = static_cast<int>(minute);
    fields.tm_sec = static_cast<int>(second);
    // A negative tm_isdst makes mktime work out itself whether daylight saving applies; the zero
    // left by the initialiser would claim standard time and could shift summer dates by an hour.
    fields.tm_isdst = -1;
    // Both calls normalise overflowing fields: month 1 (February) with day 31 in 2001 becomes 3
    // March.
    const int64_t t = utc ? timegm(&fields) : mktime(&fields);
    // The -1 that the library answers on failure falls under t < 0, so callers have a single
    // failure value to test.
    return t < 0 || t > kLatestSecond ? -1 : t;
}

// 2000 is a leap year through the 400 rule, 2100 is not because of the 100 rule, and 2004 passes
// on the 4 rule alone.
bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month0 indexes the table directly and must already be 0 to 11; nothing is checked here.
int32_t MonthLength(int32_t month0, int64_t year) {
    static constexpr int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month0 == 1 && IsLeapYear(year) ? 29 : kLengths[month0];
}

bool Date_IsValid(int32_t day, int32_t month, int32_t year) {
    // The order of the tests matters: the month is checked before MonthLength uses it as an index,
    // and the short circuit keeps month 0 or 13 away from the table.
    return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(month - 1, year);
}

bool TimeIsValid(int32_t hour, int32_t minute, int32_t second) {
    // Second 60 is refused, so leap seconds do not count as valid times.
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// Seconds from the start of the year to the given fields (month from 0, day from 1).
int64_t Date_SecondsOfYear(int64_t year, int32_t month0, int64_t day, int64_t hour, int64_t minute, int64_t second) {
    // Days already completed, hence day - 1. For 29 February 2000 23:59:59 this is 28, plus 31 for
    // January makes 59 days, and with 86399 seconds of the day the result is 5183999.
    int64_t days = day - 1;
    for (int32_t m = 0; m < month0; ++m) days += MonthLength(m, year);
    return second + minute * 60 + hour * 3600 + days * 86400;
}

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// ---------------------------------------------------------------------------------------------------------------
// Now and creation.

void date_current_datetime(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Goes through whole seconds, so the current time carries the same half second as a created
    // date and can be compared with one.
    SetReal(result, DateFromSeconds(static_cast<int64_t>(Timing_GameDateNow())));
}

// Before 1970 (or beyond the calendar) the conversion error is raised; the value is then built from -1.
double CreateDate(int64_t year1900, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    // The month is widened before 1 is subtracted, so the smallest 32-bit month cannot overflow.
    // Months and days out of range are not refused here but normalised by the conversion.
    const int64_t t = SecondsFromFields(year1900, static_cast<int64_t>(month) - 1, day, hour, minute, second,
                                        !Date_GetUseLocalTime());
    // When Error_Raise returns, execution goes on with t still -1, which gives a date half a
    // second before 1970.
    if (t == -1) Error_Raise("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    return DateFromSeconds(t);
}

void date_create_datetime(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t year = QBGI32(args, 0), month = QBGI32(args, 1), day = QBGI32(args, 2);
    const int32_t hour = QBGI32(args, 3), minute = QBGI32(args, 4), second = QBGI32(args, 5);
    const int64_t year1900 = static_cast<int64_t>(year) - 1900;
    // Years below 1900 are clamped to 1900 in this form only; date_create_date passes the negative
    // offset on.
    SetReal(result, CreateDate(year1900 < 0 ? 0 : year1900, month, day, hour, minute, second));
}

void date_create_date(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t year = QBGI32(args, 0), month = QBGI32(args, 1), day = QBGI32(args, 2);
    SetReal(result, CreateDate(static_cast<int64_t>(year) - 1900, month, day, 0, 0, 0));
}

// A time without a date: the fraction of the day.
void date_create_time(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t hour = QBGI32(args, 0), minute = QBGI32(args, 1), second = QBGI32(args, 2);
    // Computed in doubles, so large arguments cannot overflow an int. There is no range check and
    // no added half second: 12:30:00 is exactly 45000 / 86400, and hour 24 gives 1.0.
    SetReal(result, (static_cast<double>(hour) * 3600.0 + minute * 60.0 + second) / 86400.0);
}

void date_valid_datetime(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t year = QBGI32(args, 0), month = QBGI32(args, 1), day = QBGI32(args, 2);
    const int32_t hour = QBGI32(args, 3), minute = QBGI32(args, 4), second = QBGI32(args, 5);
    SetReal(result, Date_IsValid(day, month, year) && TimeIsValid(hour, minute, second) ? 1.0 : 0.0);
}

void date_valid_date(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t year = QBGI32(args, 0), month = QBGI32(args, 1), day = QBGI32(args, 2);
    SetReal(result, Date_IsValid(day, month, year) ? 1.0 : 0.0);
}

void date_valid_time(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t hour = QBGI32(args, 0), minute = QBGI32(args, 1), second = QBGI32(args, 2);
    SetReal(result, TimeIsValid(hour, minute, second) ? 1.0 : 0.0);
}

// ---------------------------------------------------------------------------------------------------------------
// Shifting, in UTC whatever the setting: one field changes by n and the conversion back normalises the overflow
// (31 January + 1 month is 3 March).

enum class Field { Year, Month, Day, Hour, Minute, Second };

// F picks the field and Scale multiplies the count, which lets weeks be shifted as days times 7.
// The date is reduced to whole seconds on the way, so a finer fraction in the argument is replaced
// by the standard half second.
template <Field F, int32_t Scale>
void DateInc(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double date = QBGR(args, 0);
    // Widened before the multiplication: a 32-bit count times 7 can exceed 32 bits.
    const int64_t n = static_cast<int64_t>(QBGI32(args, 1)) * Scale;
    // The answer for a starting date outside the calendar, set first so the early return below
    // leaves it in place.
    SetReal(result, -1.0);
    tm f{};
    if (!BreakDown(date, true, &f)) return;
    int64_t year = f.tm_year, month = f.tm_mon, day = f.tm_mday, hour = f.tm_hour, minute = f.tm_min,
            second = f.tm_sec;
    // F is a template constant, so each instantiation only ever takes one branch.
    switch (F) {
        case Field::Year: year += n; break;
        case Field::Month: month += n; break;
        case Field::Day: day += n; break;
        case Field::Hour: hour += n; break;
        case Field::Minute: minute += n; break;
        case Field::Second: second += n; break;
    }
    // A shift that leaves the calendar raises no error, unlike creation; the value is then built
    // from second -1.
    SetReal(result, DateFromSeconds(SecondsFromFields(year, month, day, hour, minute, second, true)));
}

// ---------------------------------------------------------------------------------------------------------------
// Taking apart, by the time-zone setting; a date outside the calendar answers the failure result.

template <double (*Get)(const tm&), int32_t Failure>
void DateGet(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    tm f{};
    // Get runs only after a successful breakdown, so the extractors below may rely on a filled tm
    // with every field in its normal range.
    SetReal(result, BreakDownBySetting(QBGR(args, 0), &f) ? Get(f) : Failure);
}

int64_t SecondsOfYear(const tm& f) {
    return Date_SecondsOfYear(f.tm_year + 1900LL, f.tm_mon, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
}
// 1 for 1 January.
int64_t DayOfYear(const tm& f) {
    // Passing the next day makes the current day count as completed, so the division yields a
    // 1-based number: 1 January gives 86400 plus the time of day, over 86400, which is 1.
    return Date_SecondsOfYear(f.tm_year + 1900LL, f.tm_mon, f.tm_mday + 1LL, f.tm_hour, f.tm_min, f.tm_sec) / 86400;
}

double Year(const tm& f) { return f.tm_year + 1900.0; }
double Month(const tm& f) { return f.tm_mon + 1.0; }
// Sevens of the 1-based day number, not calendar weeks: 1 to 6 January are week 0, 7 January
// starts week 1, and day 366 falls in week 52.
double Week(const tm& f) { return static_cast<double>(DayOfYear(f) / 7); }
double Day(const tm& f) { return f.tm_mday; }
double Hour(const tm& f) { return f.tm_hour; }
double Minute(const tm& f) { return f.tm_min; }
double Second(const tm& f) { return f.tm_sec; }
// tm counts weekdays from Sunday as 0 to Saturday as 6.
double Weekday(const tm& f) { return f.tm_wday; }
double DayOfYearValue(const tm& f) { return static_cast<double>(DayOfYear(f)); }
// Completed hours, so the count starts at 0: 4 July 2021 05:30 is 184 days and 5 hours, giving
// 4421.
double HourOfYear(const tm& f) { return static_cast<double>(SecondsOfYear(f) / 3600); }
double MinuteOfYear(const tm& f) { return static_cast<double>(SecondsOfYear(f) / 60); }
double SecondOfYear(const tm& f) { return static_cast<double>(SecondsOfYear(f)); }
double DaysInMonth(const tm& f) { return MonthLength(f.tm_mon, f.tm_year + 1900LL); }
double DaysInYear(const tm& f) { return IsLeapYear(f.tm_year + 1900LL) ? 366.0 : 365.0; }
double LeapYear(const tm& f) { return IsLeapYear(f.tm_year + 1900LL) ? 1.0 : 0.0; }

double IsToday(const tm& f) {
    const tm now = Date_CurrentTime();
    // Year and day of the year together already fix the date; the time of day plays no part.
    return f.tm_year == now.tm_year && f.tm_mon == now.tm_mon && f.tm_yday == now.tm_yday ? 1.0 : 0.0;
}

// ---------------------------------------------------------------------------------------------------------------
// Spans and comparisons.

// Spans in each unit: days times the factor. The factor is passed by reference, a form every compiler takes for
// a floating-point template argument.
constexpr double kYearsPerDay = 0.0027378507871321013;
// Years and months are averages, 365.25 days and a twelfth of that, so these spans are fractional:
// 28 days are about 0.92 months whatever month they cover.
constexpr double kMonthsPerDay = 0.03285420944558522;
constexpr double kWeeksPerDay = 0.14285714285714285;
constexpr double kDaysPerDay = 1.0;
constexpr double kHoursPerDay = 24.0;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kSecondsPerDay = 86400.0;

template <const double& Factor>
void DateSpan(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double a = QBGR(args, 0);
    // The absolute difference makes the order of the two dates irrelevant.
    SetReal(result, std::fabs(QBGR(args, 1) - a) * Factor);
}

// Exact comparison without tolerance; two dates within the same second still differ if their
// fractions do.
double CompareReals(double a, double b) {
    if (a == b) return 0.0;
    return a > b ? 1.0 : -1.0;
}

// Truncates toward zero, so a date before day 0 moves up to the later day: -1.25 becomes -1, with
// TimeOfDay answering -0.25.
double WholeDays(double date) { return std::trunc(date); }
double TimeOfDay(double date) {
    double whole;
    return std::modf(date, &whole);
}

// Part selects what is compared, applied to both dates alike, so the three comparison built-ins
// share one body.
template <double (*Part)(double)>
void DateCompare(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const double a = QBGR(args, 0);
    SetReal(result, CompareReals(Part(a), Part(QBGR(args, 1))));
}

// The identity, for comparing date and time together.
double Whole(double date) { return date; }

void date_date_of(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, WholeDays(QBGR(args, 0)));
}

void date_time_of(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, TimeOfDay(QBGR(args, 0)));
}

// ---------------------------------------------------------------------------------------------------------------
// Texts, in the user's locale.

template <const char* Format>
void DateString(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    tm f{};
    char text[1024];
    // strftime_l answers 0 when the text does not fit, and the buffer's content is then
    // unspecified, so it must not be used.
    if (!BreakDownBySetting(QBGR(args, 0), &f) || strftime_l(text, sizeof text, Format, &f, User_Locale()) == 0) {
        Value_SetString(&result, "invalid time");
        return;
    }
    Value_SetString(&result, text);
}

// Named arrays because a string literal cannot be a template argument; their static storage gives
// each DateString its own constant address.
constexpr char kDateTimeFormat[] = "%c";
constexpr char kDateFormat[] = "%x";
constexpr char kTimeFormat[] = "%X";

// ---------------------------------------------------------------------------------------------------------------
// The time-zone setting: 0 local, anything else UTC.

void date_set_timezone(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Date_SetUseLocalTime(QBGI32(args, 0) == 0);
    SetReal(result, 0.0);
}

void date_get_timezone(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Answers 1 for UTC even if another non-zero number was set, because only the yes or no is
    // kept.
    SetReal(result, Date_GetUseLocalTime() ? 0.0 : 1.0);
}

// Each entry pairs the script name with its handler and the number of arguments that handler
// reads; the two must be changed together. The three current-time names share one handler, so
// date_current_date also carries the time of day. The second template argument of DateGet is the
// failure result, and it differs: -1, 0, or 365 for the days in a year.
constexpr std::array kDateBuiltins = {
    BuiltinSpec{"date_current_datetime", date_current_datetime, 0},
    BuiltinSpec{"date_current_date", date_current_datetime, 0},
    BuiltinSpec{"date_current_time", date_current_datetime, 0},
    BuiltinSpec{"date_create_datetime", date_create_datetime, 6},
    BuiltinSpec{"date_create_date", date_create_date, 3},
    BuiltinSpec{"date_create_time", date_create_time, 3},
    BuiltinSpec{"date_valid_datetime", date_valid_datetime, 6},
    BuiltinSpec{"date_valid_date", date_valid_date, 3},
    BuiltinSpec{"date_valid_time", date_valid_time, 3},
    BuiltinSpec{"date_inc_year", DateInc<Field::Year, 1>, 2},
    BuiltinSpec{"date_inc_month", DateInc<Field::Month, 1>, 2},
    BuiltinSpec{"date_inc_week", DateInc<Field::Day, 7>, 2},
    BuiltinSpec{"date_inc_day", DateInc<Field::Day, 1>, 2},
    BuiltinSpec{"date_inc_hour", DateInc<Field::Hour, 1>, 2},
    BuiltinSpec{"date_inc_minute", DateInc<Field::Minute, 1>, 2},
    BuiltinSpec{"date_inc_second", DateInc<Field::Second, 1>, 2},
    BuiltinSpec{"date_get_year", DateGet<Year, -1>, 1},
    BuiltinSpec{"date_get_month", DateGet<Month, -1>, 1},
    BuiltinSpec{"date_get_week", DateGet<Week, -1>, 1},
    BuiltinSpec{"date_get_day", DateGet<Day, -1>, 1},
    BuiltinSpec{"date_get_hour", DateGet<Hour, -1>, 1},
    BuiltinSpec{"date_get_minute", DateGet<Minute, -1>, 1},
    BuiltinSpec{"date_get_second", DateGet<Second, -1>, 1},
    BuiltinSpec{"date_get_weekday", DateGet<Weekday, -1>, 1},
    BuiltinSpec{"date_get_day_of_year", DateGet<DayOfYearValue, 0>, 1},
    BuiltinSpec{"date_get_hour_of_year", DateGet<HourOfYear, 0>, 1},
    BuiltinSpec{"date_get_minute_of_year", DateGet<MinuteOfYear, 0>, 1},
    BuiltinSpec{"date_get_second_of_year", DateGet<SecondOfYear, 0>, 1},
    BuiltinSpec{"date_year_span", DateSpan<kYearsPerDay>, 2},
    BuiltinSpec{"date_month_span", DateSpan<kMonthsPerDay>, 2},
    BuiltinSpec{"date_week_span", DateSpan<kWeeksPerDay>, 2},
    BuiltinSpec{"date_day_span", DateSpan<kDaysPerDay>, 2},
    BuiltinSpec{"date_hour_span", DateSpan<kHoursPerDay>, 2},
    BuiltinSpec{"date_minute_span", DateSpan<kMinutesPerDay>, 2},
    BuiltinSpec{"date_second_span", DateSpan<kSecondsPerDay>, 2},
    BuiltinSpec{"date_compare_datetime", DateCompare<Whole>, 2},
    BuiltinSpec{"date_compare_date", DateCompare<WholeDays>, 2},
    BuiltinSpec{"date_compare_time", DateCompare<TimeOfDay>, 2},
    BuiltinSpec{"date_date_of", date_date_of, 1},
    BuiltinSpec{"date_time_of", date_time_of, 1},
    BuiltinSpec{"date_datetime_string", DateString<kDateTimeFormat>, 1},
    BuiltinSpec{"date_date_string", DateString<kDateFormat>, 1},
    BuiltinSpec{"date_time_string", DateString<kTimeFormat>, 1},
    BuiltinSpec{"date_days_in_month", DateGet<DaysInMonth, 0>, 1},
    BuiltinSpec{"date_days_in_year", DateGet<DaysInYear, 365>, 1},
    BuiltinSpec{"date_leap_year", DateGet<LeapYear, 0>, 1},
    BuiltinSpec{"date_is_today", DateGet<IsToday, 0>, 1},
    BuiltinSpec{"date_set_timezone", date_set_timezone, 1},
    BuiltinSpec{"date_get_timezone", date_get_timezone, 0},
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const BuiltinSpec> DateBuiltins() { return kDateBuiltins; }
